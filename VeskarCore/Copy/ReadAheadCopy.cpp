#include "VeskarCore/Copy/Private/DriveWriter.h"
#include "VeskarCore/Copy/Private/ReadAhead.h"
#include "VeskarCore/Copy/Private/Seam.h"
#include "VeskarCore/Copy/Private/Steps.h"
#include "VeskarCore/Files/Fingerprint.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

namespace VerifiedCopy {

Written copyReadAhead(int index, const Item& item, const Plan& plan, const ReadAlready& ahead, bool companionWasThere,
                      const std::function<bool(int64_t)>& onChunk) {
    using K = CopyError::Kind;
    AheadFile& read = *ahead.file;
    if (read.error != 0) throw errorFromCardErrno(read.error, plan);

    // State 1 begins: the temporary file exists, and every failure from here on
    // removes it (or names it as a leftover).
    std::shared_ptr<TempFile> temp = ahead.temp;
    if (!temp) temp = TempFile::create(index, item, plan.target.mount + u'/' + item.folder, plan);
    Written w{index, std::move(temp), companionWasThere, {}, nullptr};
    auto fail = [&](CopyError error) -> CopyError {
        if (auto left = discard(w)) error.leftover = left;
        return error;
    };
    try {
        std::unique_ptr<Fingerprint::Stream> hash;
        try {
            hash = std::make_unique<Fingerprint::Stream>();
        } catch (const std::exception&) {
            throw fail(CopyError(K::noMemory, QStringLiteral("out of memory")));
        }
        std::byte* data = read.buffer->data();
        hash->update(data, static_cast<size_t>(read.length));
        Seam::Step step{.point = Seam::Point::chunk, .item = index, .offset = 0, .data = data, .length = read.length};
        Seam::at(step);
        if (!onChunk(read.length)) throw fail(CopyError(K::stopped, youStoppedText()));
        w.cardHash = hash->finish();
        if (read.length != item.size || read.grew || (item.hash && *item.hash != w.cardHash)) {
            if (sourceGone(plan))
                throw fail(CopyError(K::cardGone, cardUnpluggedText(), std::nullopt, {.drive = plan.sourceName()}));
            const QString source = plan.sourceMount() + u'/' + item.source;
            throw fail(CopyError(K::cardChanged, QStringLiteral("%1 read differently from when it was checked.").arg(item.source),
                                 std::nullopt, {.path = source, .drive = plan.sourceName()}));
        }
        // Written behind: the next file is fingerprinted meanwhile.
        w.writing = ahead.writer->write(index, w.file->writer(), ahead.file, read.length);
        w.readAhead = true;
        return w;
    } catch (const CopyError&) {
        throw;  // its hidden copy already gone
    } catch (const std::exception& e) {
        // Any other failure is this file's, said in the system's words; its hidden copy goes all the same.
        throw fail(CopyError(K::other, QString::fromLocal8Bit(e.what())));
    }
}

}  // namespace VerifiedCopy
