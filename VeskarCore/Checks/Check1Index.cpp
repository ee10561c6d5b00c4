#include "VeskarCore/Checks/Check1Index.h"

#include "VeskarCore/Common/Text.h"

#include <QSet>

namespace Check1 {
namespace {

constexpr int64_t slotNs = 2'000'000'000;
constexpr int64_t nearNs = 1'999'999'999;

void append(std::vector<const FileRecord*>& out, const std::vector<FileRecord>& records, const Index::Positions* list) {
    if (!list) return;
    for (uint32_t p : *list) out.push_back(&records[p]);
}

template <class Map, class Key>
const Index::Positions* find(const Map& map, const Key& key) {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// Less than two seconds apart, either way. The difference is taken in unsigned
// arithmetic, where it is exact for any two 64-bit times.
bool near(int64_t a, int64_t b) {
    const uint64_t d = a >= b ? static_cast<uint64_t>(a) - static_cast<uint64_t>(b)
                              : static_cast<uint64_t>(b) - static_cast<uint64_t>(a);
    return d <= static_cast<uint64_t>(nearNs);
}

}  // namespace

int64_t Index::slot(int64_t mtimeNs) {
    int64_t q = mtimeNs / slotNs;
    if (mtimeNs % slotNs != 0 && mtimeNs < 0) --q;
    return q;
}

Index::NameKey Index::nameKey(const FileRecord& f) { return {f.size, Text::lower(f.name())}; }
Index::TimeKey Index::timeKey(const FileRecord& f) { return {f.size, slot(f.mtimeNs)}; }

Index Index::build(std::vector<FileRecord> files) {
    Index index;
    index.records = std::move(files);
    index.byName.reserve(index.records.size());
    index.byTime.reserve(index.records.size());
    for (uint32_t p = 0; p < index.records.size(); ++p) {
        const FileRecord& f = index.records[p];
        if (f.hash) index.byHash[*f.hash].push_back(p);
        index.byName[nameKey(f)].push_back(p);
        index.byTime[timeKey(f)].push_back(p);
        index.sizes.insert(f.size);
    }
    return index;
}

std::vector<const FileRecord*> Index::withHash(const QString& hash) const {
    std::vector<const FileRecord*> out;
    append(out, records, find(byHash, hash));
    return out;
}

std::vector<const FileRecord*> Index::hashCopies(const FileRecord& file) const {
    std::vector<const FileRecord*> out;
    if (!file.hash) return out;
    for (const FileRecord* c : withHash(*file.hash)) {
        if (c->size == file.size) out.push_back(c);
    }
    return out;
}

std::vector<const FileRecord*> Index::lookAlikes(const FileRecord& file) const {
    std::vector<const FileRecord*> out;
    if (!sizes.contains(file.size)) return out;
    const NameKey name = nameKey(file);
    std::vector<const FileRecord*> candidates;
    append(candidates, records, find(byName, name));
    const int64_t s = slot(file.mtimeNs);
    for (int64_t d : {-1, 0, 1}) append(candidates, records, find(byTime, TimeKey{file.size, s + d}));
    QSet<QString> seen;
    for (const FileRecord* c : candidates) {
        if (c->size != file.size) continue;
        if (!near(c->mtimeNs, file.mtimeNs) && Text::lower(c->name()) != name.name) continue;
        if (seen.contains(c->path)) continue;
        seen.insert(c->path);
        out.push_back(c);
    }
    return out;
}

std::vector<const FileRecord*> Index::openLookAlikes(const FileRecord& file) const {
    std::vector<const FileRecord*> out;
    for (const FileRecord* c : lookAlikes(file)) {
        if (!file.hash || !c->hash) out.push_back(c);
    }
    return out;
}

}  // namespace Check1
