#include "WendleModel/Handoff/HandoffReceiving.h"

#include "WendleModel/Handoff/HandoffProblem.h"
#include "WendleModel/Handoff/PieceFetcher.h"
#include "WendleSync/HandoffOpening.h"

#include <QByteArray>
#include <QFileInfo>
#include <deque>
#include <memory>

namespace wendle::HandoffReceiving {

namespace {

[[noreturn]] void receivedDamaged() { throw HandoffProblem(HandoffProblem::Kind::damaged); }

bool filePresent(const HandoffFile& file, const Storage& store) {
    if (file.kind == HandoffFile::Kind::picture)
        return QFileInfo::exists(store.url(file.name));
    return file.copy && store.videoCopySize(*file.copy) == file.size;
}

// The file's pieces in order into `in`, then its length checked; the partial
// file goes on any failure. `landedMeanwhile`, for a picture: whether a file
// of its name is in the store now, written whole by another bringing while
// this one wrote its own (a name stands for one picture only).
void receiveFile(const HandoffFile& file, Storage::IncomingFile& in, PieceFetcher& fetcher, const StopFlag& stop,
                 const std::function<void(qint64)>& done, const std::function<bool()>& landedMeanwhile = {}) {
    try {
        for (std::size_t i = 0; i < file.parts.size(); ++i) {
            if (stop.stopped()) throw StopFlag::Stopped();
            std::optional<QByteArray> box = fetcher.next();
            if (!box) receivedDamaged();
            const QByteArrayView piece = HandoffOpening::plainIn(*box);
            in.append(piece);
            done(piece.size());
            fetcher.giveBack(*std::move(box));
        }
        if (!in.finish(file.size) && !(in.written() == file.size && landedMeanwhile && landedMeanwhile()))
            receivedDamaged();
    } catch (...) {
        in.cancel();
        throw;
    }
}

}  // namespace

HandoffPackage openPackage(const QString& box, const HandoffLock& lock, const QUuid& project) {
    const auto sealed = QByteArray::fromBase64Encoding(box.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!sealed) receivedDamaged();
    QByteArray plain;
    try {
        plain = lock.open(*sealed);
    } catch (const HandoffLock::Problem&) {
        receivedDamaged();
    }
    JsonKit::Result<HandoffPackage> package = HandoffPackage::decode(plain, project);
    if (!package) receivedDamaged();
    bool hasTop = false;
    for (const Board& b : package->boards)
        if (b.id == project && !b.parent) hasTop = true;
    if (!hasTop) receivedDamaged();
    return std::move(package).value();
}

std::map<QString, QString> receiveFiles(const HandoffPackage& package, Storage& store, const ShareServer& server,
                                        const HandoffLock& lock, QThreadPool& pool, const StopFlag& stop,
                                        const std::function<void(qint64)>& done) {
    // A picture is stored under the name it came with: one this store would
    // not give a picture (a path, another form) ends the bringing before any
    // file is written.
    for (const HandoffFile& file : package.files)
        if (file.kind == HandoffFile::Kind::picture && !Storage::isMediaName(file.name)) receivedDamaged();
    std::vector<bool> present;
    std::deque<QString> queue;
    for (const HandoffFile& file : package.files) {
        present.push_back(filePresent(file, store));
        if (!present.back()) queue.insert(queue.end(), file.parts.begin(), file.parts.end());
    }
    PieceFetcher fetcher(std::move(queue), server, lock, pool, &stop);
    std::map<QString, QString> videoCopies;
    for (std::size_t i = 0; i < package.files.size(); ++i) {
        const HandoffFile& file = package.files[i];
        if (present[i]) {
            if (file.kind == HandoffFile::Kind::video) videoCopies[file.name] = *file.copy;
            done(file.size);
            continue;
        }
        if (file.kind == HandoffFile::Kind::picture) {
            const std::unique_ptr<Storage::IncomingFile> in = store.receivePicture(file.name);
            if (in) {
                receiveFile(file, *in, fetcher, stop, done, [&] { return filePresent(file, store); });
                continue;
            }
            // It arrived meanwhile: its pieces still come off the queue, so the
            // files after it get theirs.
            for (std::size_t p = 0; p < file.parts.size(); ++p) {
                std::optional<QByteArray> box = fetcher.next();
                if (!box) receivedDamaged();
                fetcher.giveBack(*std::move(box));
            }
            done(file.size);
            continue;
        }
        const std::unique_ptr<Storage::IncomingFile> in = store.receiveVideo(QFileInfo(file.name).suffix());
        receiveFile(file, *in, fetcher, stop, done);
        videoCopies[file.name] = in->url();
    }
    return videoCopies;
}

}  // namespace wendle::HandoffReceiving
