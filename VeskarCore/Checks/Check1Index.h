#pragma once
#include "VeskarCore/Catalog/Records.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace Check1 {

// A lookup of one drive's catalogued files: by fingerprint, by size and
// lower-case file name, and by size and two-second modification-time slot.
// The index owns the records. Each key leads to the list of its files in the
// order they were given, kept as a chain of positions in `records`; lookups
// answer pointers into `records`, valid while the index lives unchanged.
struct Index {
    struct NameKey {
        int64_t size = 0;
        QString name;  // lower-case last path component
        bool operator==(const NameKey&) const = default;
    };
    struct TimeKey {
        int64_t size = 0;
        int64_t slot = 0;  // modification time in ns / 2,000,000,000, rounded down
        bool operator==(const TimeKey&) const = default;
    };
    // The first and last position of one key's list; the lists go on through `next…`.
    struct Chain {
        uint32_t first = 0;
        uint32_t last = 0;
    };
    static constexpr uint32_t end = UINT32_MAX;

    std::vector<FileRecord> records;
    QHash<QString, Chain> byHash;   // every file with a fingerprint
    QHash<NameKey, Chain> byName;   // every file
    QHash<TimeKey, Chain> byTime;   // every file
    std::vector<uint32_t> nextHash, nextName, nextTime;
    QSet<int64_t> sizes;

    static Index build(std::vector<FileRecord> files);

    static NameKey nameKey(const FileRecord& f);
    static TimeKey timeKey(const FileRecord& f);
    static int64_t slot(int64_t mtimeNs);
    // The lower-case last component of a path.
    static QString lowerName(const QString& path);

    // Files with this fingerprint, in the order given.
    std::vector<const FileRecord*> withHash(const QString& hash) const;
    // Files with the fingerprint of `file` and its size (none when it has no fingerprint).
    std::vector<const FileRecord*> hashCopies(const FileRecord& file) const;
    // Files of the same size with the same lower-case name, or modified less than
    // two seconds apart; each once, name matches first.
    std::vector<const FileRecord*> lookAlikes(const FileRecord& file) const;
    // The look-alikes no fingerprint comparison has decided yet: where `file` or
    // the look-alike has no fingerprint.
    std::vector<const FileRecord*> openLookAlikes(const FileRecord& file) const;
};

// A few lower-case file names (as Index::lowerName gives them), looked for in
// many paths given as UTF-8 without making a text of each: plain ASCII names
// are lowered byte by byte, which lowers them as lowerName() does; the others
// go through lowerName().
class NameSet {
public:
    explicit NameSet(const QSet<QString>& names);
    // The lower-case last component of the path, when it is one of the names.
    std::optional<QString> find(QByteArrayView path);

private:
    QSet<QString> names_;
    QSet<QByteArray> asciiNames_;
    QByteArray lowered_;  // reused for each path
};

size_t qHash(const Index::NameKey& key, size_t seed = 0);
size_t qHash(const Index::TimeKey& key, size_t seed = 0);

}  // namespace Check1
