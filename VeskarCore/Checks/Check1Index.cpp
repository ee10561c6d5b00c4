/*
 * Finds the files of one drive that may be copies of a given file without going through all of
 * them. build() threads the records into linked lists by fingerprint, by size and name, and by
 * size and time slot; the queries walk the lists that fit and drop what the key alone lets
 * through. The lists hold positions, so `records` must not be reordered or resized after build().
 */
#include "VeskarCore/Checks/Check1Index.h"

#include "Common/Text.h"

#include <algorithm>

namespace Check1 {
namespace {

constexpr int64_t slotNs = 2'000'000'000;
// One less than the slot width, so two times this near lie in the same slot or in neighbouring
// ones; lookAlikes() relies on that.
constexpr uint64_t nearNs = 1'999'999'999;

// Less than two seconds apart, either way. The difference is taken in unsigned
// arithmetic, where it is exact for any two 64-bit times.
bool near(int64_t a, int64_t b) {
    const uint64_t d = a >= b ? static_cast<uint64_t>(a) - static_cast<uint64_t>(b)
                              : static_cast<uint64_t>(b) - static_cast<uint64_t>(a);
    return d <= nearNs;
}

// Adds a position to the end of its key's list without walking it. Positions 0, 3 and 7 under one
// key give Chain{0, 7} with next[0] = 3 and next[3] = 7, while next[7] keeps the end mark. A
// position may be linked only once per map, or the list would loop or lose its tail.
template <class Key>
void link(QHash<Key, Index::Chain>& map, std::vector<uint32_t>& next, const Key& key, uint32_t at) {
    auto it = map.find(key);
    if (it == map.end()) {
        map.insert(key, Index::Chain{at, at});
    } else {
        next[it->last] = at;
        it->last = at;
    }
}

template <class Key>
void append(std::vector<const FileRecord*>& out, const Index& index, const QHash<Key, Index::Chain>& map,
            const std::vector<uint32_t>& next, const Key& key) {
    const auto it = map.constFind(key);
    if (it == map.constEnd()) return;
    for (uint32_t p = it->first; p != Index::end; p = next[p]) out.push_back(&index.records[p]);
}

}  // namespace

size_t qHash(const Index::NameKey& key, size_t seed) { return qHashMulti(seed, key.size, key.name); }
size_t qHash(const Index::TimeKey& key, size_t seed) { return qHashMulti(seed, key.size, key.slot); }

int64_t Index::slot(int64_t mtimeNs) {
    int64_t q = mtimeNs / slotNs;
    // Division rounds toward zero, which would put -1 ns and 1 ns both in slot 0 and make that
    // slot twice as wide. With the step down, -1 ns falls in slot -1, while exactly -2,000,000,000
    // ns has no remainder and stays at -1.
    if (mtimeNs % slotNs != 0 && mtimeNs < 0) --q;
    return q;
}

QString Index::lowerName(const QString& path) {
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    // A plain ASCII name needs no normalising first.
    for (QChar c : name) {
        if (c.unicode() >= 0x80) return Text::lower(name);
    }
    return name.toLower();
}

Index::NameKey Index::nameKey(const FileRecord& f) { return {f.size, lowerName(f.path)}; }
Index::TimeKey Index::timeKey(const FileRecord& f) { return {f.size, slot(f.mtimeNs)}; }

Index Index::build(std::vector<FileRecord> files) {
    Index index;
    index.records = std::move(files);
    const size_t n = index.records.size();
    // Every position starts as the end of its list; link() overwrites that only when a later file
    // joins the same key.
    index.nextHash.assign(n, end);
    index.nextName.assign(n, end);
    index.nextTime.assign(n, end);
    index.byName.reserve(static_cast<qsizetype>(n));
    index.byTime.reserve(static_cast<qsizetype>(n));
    for (uint32_t p = 0; p < n; ++p) {
        const FileRecord& f = index.records[p];
        if (f.hash) link(index.byHash, index.nextHash, *f.hash, p);
        link(index.byName, index.nextName, nameKey(f), p);
        link(index.byTime, index.nextTime, timeKey(f), p);
        index.sizes.insert(f.size);
    }
    return index;
}

NameSet::NameSet(const QSet<QString>& names) : names_(names) {
    for (const QString& name : names) {
        const QByteArray utf8 = name.toUtf8();
        if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            asciiNames_.insert(utf8);
    }
}

std::optional<QString> NameSet::find(QByteArrayView path) {
    const QByteArrayView name = path.sliced(path.lastIndexOf('/') + 1);
    // Lowering ASCII keeps the length, so the buffer is sized once before its pointer is taken. As
    // the buffer is shared between calls, one NameSet must not be used from two threads at once.
    lowered_.resize(name.size());
    char* out = lowered_.data();
    for (const char c : name) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            QString lower = Index::lowerName(QString::fromUtf8(name));
            // All names are looked through here, the ASCII ones too, since the path's name was
            // lowered as text.
            if (names_.contains(lower)) return lower;
            return std::nullopt;
        }
        *out++ = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    if (!asciiNames_.contains(lowered_)) return std::nullopt;
    return QString::fromLatin1(lowered_);
}

std::vector<const FileRecord*> Index::withHash(const QString& hash) const {
    std::vector<const FileRecord*> out;
    append(out, *this, byHash, nextHash, hash);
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
    // The size is part of both keys, so an unknown size could match nothing; this saves lowering
    // the name.
    if (!sizes.contains(file.size)) return out;
    const NameKey name = nameKey(file);
    std::vector<const FileRecord*> candidates;
    append(candidates, *this, byName, nextName, name);
    const int64_t s = slot(file.mtimeNs);
    // Times of 1.9 s and 2.1 s are close but lie in slots 0 and 1, so the neighbours are read as
    // well.
    for (int64_t d : {-1, 0, 1}) append(candidates, *this, byTime, nextTime, TimeKey{file.size, s + d});
    QSet<const FileRecord*> seen;
    for (const FileRecord* c : candidates) {
        if (c->size != file.size) continue;
        // Neighbouring slots also hold times further apart, such as 0.1 s and 3.9 s; those stay
        // only if the name matches.
        if (!near(c->mtimeNs, file.mtimeNs) && lowerName(c->path) != name.name) continue;
        // Paths are unique within a drive, so one record is one path.
        if (seen.contains(c)) continue;
        seen.insert(c);
        out.push_back(c);
    }
    return out;
}

std::vector<const FileRecord*> Index::openLookAlikes(const FileRecord& file) const {
    std::vector<const FileRecord*> out;
    for (const FileRecord* c : lookAlikes(file)) {
        // With a fingerprint on both sides the question is settled: equal ones are found by
        // hashCopies(), different ones are different files.
        if (!file.hash || !c->hash) out.push_back(c);
    }
    return out;
}

}  // namespace Check1
