#pragma once
#include "WendleCore/Share/ShareSnapshot.h"
#include "WendleCore/Share/WebFingerprint.h"
#include "WendleCore/Store/Storage.h"
#include "WendleModel/Sharing/UploadSet.h"

#include <QByteArray>
#include <QCache>
#include <QFuture>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace wendle {

// The web copies of one page's media, fingerprinted and put in the send's
// upload set: pictures as JPEG at most 2048 on the longest side (their edits
// applied), loops byte for byte as stored, videos as their poster and, when
// asked, their web copy. Pictures and loops come first, then videos; one
// medium at a time, its reading, scaling and hashing on the picture pool, and
// the link checked before each: once it is off, the media done so far carry
// their new fingerprints and the rest stay as they came. Never fails: a
// medium that cannot be copied keeps the fingerprints it came with.
class WebCopies {
public:
    // A picture's web copy, kept in the store's share-cache (so that neither
    // the cache nor a send's upload set holds its bytes), and its fingerprint,
    // so a send that finds it hashes nothing again. `bytes` only when it could
    // not be kept there. Its file's modification time (in nanoseconds) and
    // inode as it was kept, beside its size, tell it from one changed in place.
    struct CachedCopy {
        QString path;
        QByteArray bytes;
        WebFingerprint hash;
        qint64 size = 0;
        qint64 modified = 0;
        quint64 inode = 0;
    };
    // Picture web copies by "source|edits key"; cost the byte count.
    using Cache = QCache<QString, CachedCopy>;
    static constexpr qint64 kCacheCost = 300'000'000;

    struct Makers {
        std::shared_ptr<Storage> storage;
        // The movie's poster JPEG (the frame near 1 s), empty when none; blocks.
        std::function<QByteArray(const QString& movie)> poster;
        // The path of the movie's web copy of at most `seconds`; throws when
        // none can be made; blocks.
        std::function<QString(const QString& movie, double seconds)> webVideo;
        // The file a video's poster and web copy are made from, given the
        // page's source; none: the source itself. Reads the disk; called on
        // the picture pool.
        std::function<QString(const QString& source)> videoFile;
        // The bytes of a stored picture or loop still being written (pasted:
        // on the board before its file is there), none else. On the GUI thread.
        std::function<std::optional<QByteArray>(const QString& name)> pending;
    };

    // The step the progress line shows while videos are copied.
    static QString videoStep() { return QStringLiteral("Making web copies of the videos"); }
    static constexpr double kVideoSeconds = 90;

    static QFuture<ShareMediaTable> run(QObject* owner, ShareMediaTable media, std::shared_ptr<UploadSet> uploads,
                                        bool videos, std::shared_ptr<Cache> cache, Makers makers, SendSeams seams);
};

}  // namespace wendle
