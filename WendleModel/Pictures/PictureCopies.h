#pragma once
#include <QImage>
#include <QString>
#include <map>
#include <optional>

namespace wendle {

// The scaled copies kept in memory, bounded by their cost in bytes and evicted
// least recently used first (a keep or a hit is a use). Model thread only.
class PictureCopies {
public:
    static constexpr qint64 kLimit = 500'000'000;

    struct Entry {
        QImage image;
        qint64 cost = 0;
        qint64 used = 0;  // the clock at its last keep or hit
    };

    // The kept image, stamped as used; none leaves everything as it was.
    std::optional<QImage> lookup(const QString& key);
    // Keeps (or replaces) the copy, then evicts the least recently used others
    // while the total is over the limit. The new copy is never evicted.
    void keep(const QImage& image, const QString& key, qint64 cost);

    // Lets go of every copy of the stored file (keys "file|...").
    void forget(const QString& file);
    bool contains(const QString& key) const { return kept_.count(key) != 0; }
    qint64 total() const { return total_; }
    qint64 clock() const { return clock_; }
    std::size_t size() const { return kept_.size(); }

private:
    std::map<QString, Entry> kept_;
    qint64 total_ = 0;
    qint64 clock_ = 0;
};

}  // namespace wendle
