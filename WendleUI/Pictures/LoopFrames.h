#pragma once
#include "WendleUI/Pictures/LoopFrameSet.h"

#include <QByteArray>
#include <QCache>
#include <QObject>
#include <QSize>
#include <QString>
#include <map>
#include <memory>
#include <set>
#include <utility>

namespace wendle {

// The frames of the animated pictures on show, decoded on the picture pool
// once per file and size and shared by every view that plays them. A miss
// answers none at once and decodes; `landed` says when the set is there. Kept
// by cost within a limit; when a set lands, the file's other sets no view
// holds any more are let go. A file that gives no frame is not read again
// until its size or time of change differs. GUI thread only.
class LoopFrames final : public QObject {
    Q_OBJECT
public:
    // What is decoded at most: beyond a cap the first frame alone, still.
    static constexpr qint64 kMaxBytes = 32LL * 1024 * 1024;
    static constexpr int kMaxSide = 4096;
    static constexpr int kMaxFrames = 600;
    static constexpr qint64 kMaxPixels = 200'000'000;
    // The frames one loop may hold once decoded, at the size they are kept:
    // a board of many loops stays within memory.
    static constexpr qint64 kMaxHeldBytes = 32LL * 1024 * 1024;
    // How long a frame stays up: its own delay, 100 ms without one, at least 40 ms.
    static constexpr int kDefaultDelay = 100;
    static constexpr int kLeastDelay = 40;
    static constexpr qint64 kCacheLimit = 256LL * 1024 * 1024;

    using Set = std::shared_ptr<const LoopFrameSet>;

    // The one every view shares.
    static LoopFrames& shared();
    explicit LoopFrames(QObject* parent = nullptr);

    // The file's frames at `size` device pixels (scaled down to exactly that),
    // none while they are decoded or when the file gives none. With a `crop`,
    // what a view filled by the picture shows of it: the frames scaled, up or
    // down, in their own shape to cover `size`, and cut to `crop` at the middle.
    Set frames(const QString& path, QSize size, QSize crop = {});
    // The frames of GIF bytes, composed into the picture's screen and scaled
    // down to `size` (none, or larger than the picture: as they are), or
    // covering `size` and cut to `crop` (one of more pixels than the picture:
    // as they are), within the caps. Empty when none can be read.
    static LoopFrameSet decode(const QByteArray& bytes, QSize size, QSize crop = {});
    // Decodes started since this object was made, for tests.
    int reads() const { return reads_; }
    qint64 keptCost() const { return cache_.totalCost(); }

signals:
    void landed(const QString& path);

private:
    struct Kept {
        Set set;
        QString path;
    };
    // A file that gave nothing, as it was then.
    struct Unread {
        qint64 size = -1;
        qint64 changed = -1;
    };
    static QString keyOf(const QString& path, QSize size, QSize crop);
    // The size and cut asked for as the frames will be once the picture's own
    // size is known: every size that leaves them as they are names that size.
    std::pair<QSize, QSize> settled(const QString& path, QSize size, QSize crop) const;
    void start(const QString& path, QSize size, QSize crop, const QString& key);
    // The file's kept sets, but `key`'s, that nothing else holds.
    void letGoUnheld(const QString& path, const QString& key);

    QCache<QString, Kept> cache_;
    std::set<QString> decoding_;
    std::map<QString, Unread> unread_;
    std::set<QString> checking_;  // unread files whose state is being looked at again
    std::map<QString, QSize> screens_;  // the pictures' own sizes, once read
    int reads_ = 0;
};

}  // namespace wendle
