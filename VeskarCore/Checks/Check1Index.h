#pragma once
#include "VeskarCore/Catalog/Records.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Check1 {

// A lookup of one drive's catalogued files: by fingerprint, by size and
// lower-case file name, and by size and two-second modification-time slot.
// The index owns the records; the lists hold positions in `records` in the
// order the files were given, and lookups answer pointers into `records`,
// valid for as long as the index lives unchanged.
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
    struct KeyHash {
        size_t operator()(const NameKey& k) const { return qHash(k.name, static_cast<size_t>(k.size)); }
        size_t operator()(const TimeKey& k) const {
            return std::hash<int64_t>{}(k.size) ^ (std::hash<int64_t>{}(k.slot) * 0x9e3779b97f4a7c15ULL);
        }
        size_t operator()(const QString& s) const { return qHash(s); }
    };
    using Positions = std::vector<uint32_t>;

    std::vector<FileRecord> records;
    std::unordered_map<QString, Positions, KeyHash> byHash;
    std::unordered_map<NameKey, Positions, KeyHash> byName;
    std::unordered_map<TimeKey, Positions, KeyHash> byTime;
    std::unordered_set<int64_t> sizes;

    static Index build(std::vector<FileRecord> files);

    static NameKey nameKey(const FileRecord& f);
    static TimeKey timeKey(const FileRecord& f);
    static int64_t slot(int64_t mtimeNs);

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

}  // namespace Check1
