/*
 * Works through a page's media as a chain of single jobs. copyNext picks the next medium and
 * starts makeStill or makeVideo on the picture pool; when that job ends, tookCopy enters its
 * result and calls copyNext again, until the list is done or the link is off. The shared CopyRun
 * carries the state between the steps. The workers get copies of what they need and hand back a
 * MadeCopy, so the table, the upload set and the cache are touched between jobs and not from the
 * pool.
 */
#include "WendleModel/Sharing/WebCopies.h"

#include "Common/Tasks.h"
#include "WendleCore/Share/Sha256Sum.h"
#include "WendleMedia/PictureLook.h"
#include "WendleMedia/WebCopy.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleModel/WendleLog.h"

#include <QFile>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace wendle {

namespace {

using MediaKind = ShareMedia::Kind;

// What the worker made of one medium.
struct MadeCopy {
    std::optional<UploadFile> file;  // the picture, loop or web video
    // Set together with `file`, or not at all; tookCopy enters a copy only when it has both.
    std::optional<WebFingerprint> hash;
    std::optional<WebCopies::CachedCopy> cached;  // a new picture copy, for the cache
    std::optional<UploadFile> poster;
    std::optional<WebFingerprint> posterHash;
};

// The state of one run. It is held by shared_ptr because run() returns long before the chain ends:
// the callback waiting on the current job keeps it alive.
struct CopyRun {
    QPromise<ShareMediaTable> promise;
    QObject* owner = nullptr;
    ShareMediaTable result;
    std::vector<std::pair<QString, ShareMedia>> order;
    // Index into `order` of the medium to start next; moved on before its job runs, so a failed
    // medium is not tried twice.
    std::size_t next = 0;
    std::shared_ptr<UploadSet> uploads;
    bool videos = false;
    std::shared_ptr<WebCopies::Cache> cache;
    WebCopies::Makers makers;
    SendSeams seams;
};

// A picture without edits gets a key ending in the bar, such as "a.jpg|", so it and each edited
// look of the same source have entries of their own.
QString cacheKeyOf(const ShareMedia& m) { return m.source + u'|' + (m.edits ? m.edits->key() : QString()); }

// SHA-256 of a file read in pieces, so a web video is never held whole.
std::optional<WebFingerprint> streamedHash(const QString& path, qint64& size) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    Sha256Sum sum;
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    qint64 read = 0;
    for (;;) {
        const qint64 n = f.read(chunk.data(), chunk.size());
        // A read error gives no fingerprint at all, rather than that of the part read so far; 0 is
        // the end of the file.
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        sum.add(QByteArrayView(chunk.constData(), n));
        read += n;
    }
    // The count of bytes that were hashed, not the size the disk reports, so size and fingerprint
    // speak of the same content. Left untouched on failure.
    size = read;
    return WebFingerprint::fromText(sum.hex());
}

// The picture's web copy as a send uploads it: read from its file when sent,
// unless it could only be held.
UploadFile uploadOfCopy(const WebCopies::CachedCopy& copy) {
    if (copy.path.isEmpty()) return UploadFile::held(copy.bytes, QStringLiteral("image/jpeg"));
    return UploadFile{QByteArray(), copy.path, QStringLiteral("image/jpeg"), copy.size};
}

// What tells a kept copy's file from one changed in place since.
struct FileState {
    qint64 size = 0;
    qint64 modified = 0;  // nanoseconds
    quint64 inode = 0;
};

// The kept copy's file as it is now; none when it is no regular file there.
std::optional<FileState> fileNow(const QString& path) {
    struct stat st {};
    // lstat does not follow links, so a symbolic link at the path counts as no regular file.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileState{st.st_size, qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec, st.st_ino};
}

// A cached copy whose file is still there as it was kept (a copy only held
// always is): one rewritten since, even at the same size, holds other bytes
// than its fingerprint says.
bool copyStillThere(const WebCopies::CachedCopy& copy) {
    if (copy.path.isEmpty()) return true;
    const std::optional<FileState> now = fileNow(copy.path);
    // A copy whose file could not be looked at when it was kept has 0 as its time and inode, so it
    // normally fails here and is made again.
    return now && now->size == copy.size && now->modified == copy.modified && now->inode == copy.inode;
}

// A cache hit returns without setting `cached`, so tookCopy does not insert it a second time. An
// empty result means no copy could be made, and the medium then keeps what it came with.
MadeCopy makeStill(const ShareMedia& m, const std::optional<WebCopies::CachedCopy>& cached,
                   const std::optional<QByteArray>& pending, const std::shared_ptr<Storage>& store) {
    MadeCopy out;
    if (cached && copyStillThere(*cached)) {
        out.hash = cached->hash;
        out.file = uploadOfCopy(*cached);
        return out;
    }
    // Pending bytes go before the store, whose file may not be written yet.
    const std::optional<QByteArray> stored = pending ? pending : store ? store->mediaData(m.source) : std::nullopt;
    if (!stored) return out;
    // A loop is hashed and held as stored, with no entry in the cache, so each send reads it
    // again.
    if (m.kind == MediaKind::loop) {
        out.hash = WebFingerprint::of(*stored);
        out.file = UploadFile::held(*stored, QStringLiteral("image/gif"));
        return out;
    }
    QByteArray bytes = PictureLook::jpeg(*stored, m.edits, WebCopy::longestSide);
    if (bytes.isEmpty()) return out;
    WebCopies::CachedCopy copy{QString(), QByteArray(), WebFingerprint::of(bytes), bytes.size()};
    // Kept in the share cache, the copy's bytes leave memory now: a send of
    // hundreds of pictures holds their paths only.
    try {
        copy.path = store->keepWebPicture(copy.hash.text() + QStringLiteral(".jpg"), bytes);
        if (const std::optional<FileState> kept = fileNow(copy.path)) {
            copy.modified = kept->modified;
            copy.inode = kept->inode;
        }
    } catch (const std::exception& e) {
        qCInfo(lcModel).noquote() << "Web copy of" << m.source << "not kept in the share cache -" << e.what()
                                  << "; it is held until sent.";
        // When keepWebPicture throws, copy.path is still empty; that is what makes uploadOfCopy
        // hand over these bytes instead of a path.
        copy.bytes = std::move(bytes);
    }
    out.hash = copy.hash;
    out.file = uploadOfCopy(copy);
    out.cached = std::move(copy);
    return out;
}

// The web copy and the poster are made independently: when the web copy throws, the poster is
// still tried. The medium is taken by value, so swapping its source for the video file does not
// reach the page's table.
MadeCopy makeVideo(ShareMedia m, bool webVideo, const WebCopies::Makers& makers) {
    MadeCopy out;
    if (makers.videoFile) m.source = makers.videoFile(m.source);
    if (webVideo && makers.webVideo) {
        try {
            const QString copy = makers.webVideo(m.source, WebCopies::kVideoSeconds);
            qint64 size = 0;
            if (const auto hash = streamedHash(copy, size)) {
                out.hash = hash;
                out.file = UploadFile{QByteArray(), copy, QStringLiteral("video/mp4"), size};
            }
        } catch (const std::exception& e) {
            qCInfo(lcModel).noquote() << "Web copy: none of" << m.source << "-" << e.what() << "; its poster goes alone.";
        }
    }
    if (makers.poster) {
        QByteArray poster = makers.poster(m.source);
        if (!poster.isEmpty()) {
            // The fingerprint must be taken before the next line moves the bytes away.
            out.posterHash = WebFingerprint::of(poster);
            out.poster = UploadFile::held(std::move(poster), QStringLiteral("image/jpeg"));
        }
    }
    return out;
}

void copyNext(const std::shared_ptr<CopyRun>& run);

void tookCopy(const std::shared_ptr<CopyRun>& run, const QString& key, ShareMedia media, const MadeCopy& made) {
    // The cache owns the new object and may delete it during this very call if its cost is over
    // the limit. The cost is the copy's byte count even when its bytes are on disk and not in
    // memory.
    if (made.cached && run->cache)
        run->cache->insert(cacheKeyOf(media), new WebCopies::CachedCopy(*made.cached), qsizetype(made.cached->size));
    const bool still = media.kind != MediaKind::video;
    // The fingerprint is the key, so two media with the same bytes share one entry and are
    // uploaded once.
    if (made.hash && made.file) {
        (*run->uploads)[made.hash->text()] = *made.file;
        media.hash = made.hash;
    }
    if (made.posterHash && made.poster) {
        (*run->uploads)[made.posterHash->text()] = *made.poster;
        media.posterHash = made.posterHash;
    }
    // A picture or loop without a copy stays as it came.
    if (!still || made.hash) run->result[key] = std::move(media);
    copyNext(run);
}

void copyNext(const std::shared_ptr<CopyRun>& run) {
    // A missing linkOn counts as a link that is on. Either way out, the result holds the finished
    // media with their new fingerprints and the others unchanged.
    if (run->next >= run->order.size() || (run->seams.linkOn && !run->seams.linkOn())) {
        run->promise.addResult(run->result);
        run->promise.finish();
        return;
    }
    // A copy of the entry, not a reference, since the job and its callback use it after this call
    // has returned.
    const auto [key, media] = run->order[run->next++];
    QFuture<MadeCopy> work;
    if (media.kind == MediaKind::video) {
        if (run->videos && run->seams.progress && run->seams.setProgress)
            if (const SendProgress* now = run->seams.progress()) {
                // Only the step's text changes; the byte counts already on the progress line are
                // kept.
                SendProgress moved = *now;
                moved.step = WebCopies::videoStep();
                run->seams.setProgress(moved);
            }
        work = QtConcurrent::run(&PictureReading::pool(), [media, videos = run->videos, makers = run->makers] {
            return makeVideo(media, videos, makers);
        });
    } else {
        std::optional<WebCopies::CachedCopy> cached;
        // The hit is copied out because the cache may drop the object while the worker is still
        // using it.
        if (media.kind == MediaKind::picture && run->cache)
            if (const WebCopies::CachedCopy* hit = run->cache->object(cacheKeyOf(media))) cached = *hit;
        const std::optional<QByteArray> pending =
            run->makers.pending ? run->makers.pending(media.source) : std::nullopt;
        work = QtConcurrent::run(&PictureReading::pool(), [media, cached, pending, store = run->makers.storage] {
            return makeStill(media, cached, pending, store);
        });
    }
    Tasks::whenFinished<MadeCopy>(run->owner, work, [run, key, media](const QFuture<MadeCopy>& f) {
        tookCopy(run, key, media, f.result());
    });
}

}  // namespace

QFuture<ShareMediaTable> WebCopies::run(QObject* owner, ShareMediaTable media, std::shared_ptr<UploadSet> uploads,
                                        bool videos, std::shared_ptr<Cache> cache, Makers makers, SendSeams seams) {
    auto run = std::make_shared<CopyRun>();
    run->promise.start();
    QFuture<ShareMediaTable> out = run->promise.future();
    run->owner = owner;
    // Starts as the whole table, so a medium that is skipped or fails needs no entry of its own.
    run->result = media;
    // Two passes keep the table's order within each group: video A, picture B, video C are worked
    // on as B, A, C.
    for (const auto& pair : media)
        if (pair.second.kind != MediaKind::video) run->order.push_back(pair);
    for (const auto& pair : media)
        if (pair.second.kind == MediaKind::video) run->order.push_back(pair);
    run->uploads = std::move(uploads);
    run->videos = videos;
    run->cache = std::move(cache);
    run->makers = std::move(makers);
    run->seams = std::move(seams);
    // With no media, or the link already off, this finishes the promise at once and the caller
    // gets a future that is already done.
    copyNext(run);
    return out;
}

}  // namespace wendle
