/*
 * Works out what a catalogued drive holds: list() groups one folder's files by their next path
 * component, while tree() grows every folder as a node and adds the figures up from the leaves.
 * Both can map each fingerprint to the names of the other drives holding it, tree() only on
 * request, and reduce those sets to an intersection and a union per entry. alsoOnOf() turns the
 * two into drive names or a note, so both views word it alike. Sorting is stable, so the order in
 * which entries arrive decides ties.
 */
#include "VeskarCore/Browse/Browse.h"

#include "VeskarCore/Browse/PlainText.h"
#include "VeskarCore/Checks/CheckError.h"
#include "VeskarCore/Checks/Mounts.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <map>
#include <memory>

namespace Browse {

namespace {

using Names = QSet<QString>;
// Fingerprint to the names of the other drives holding a file with it.
using Holders = QHash<QString, Names>;

// Working, backup and unassigned drives other than the browsed one.
bool isEligible(const DriveRecord& d, const QString& browsed) {
    return d.uuid != browsed && d.role != DriveRole::card && d.role != DriveRole::ignore;
}

QStringList sortedNames(const Names& names) {
    QStringList out(names.begin(), names.end());
    std::sort(out.begin(), out.end(), Text::plainLess);
    return out;
}

struct AlsoOn {
    QStringList alsoOn;
    std::optional<QString> note;
};

// The note for an entry from what its files add up to: how many there are, whether
// one lacks a fingerprint, and the intersection and union of their holders.
AlsoOn alsoOnOf(int64_t count, bool unhashed, const std::optional<Names>& allOn, const Names& anyOn) {
    // The order of these tests matters: a file without a fingerprint is in neither set, so the
    // intersection says something about all files only once unhashed is ruled out. With one file
    // on A and B and another on B and C, allOn is {B} and B is listed alone. With one file on A
    // and another on C, the intersection is empty and the note reads "Partly on A, C".
    if (count == 0) return {{}, QStringLiteral("Empty")};
    if (unhashed) return {{}, QStringLiteral("Not fingerprinted yet")};
    if (allOn && !allOn->isEmpty()) return {sortedNames(*allOn), std::nullopt};
    if (!anyOn.isEmpty()) return {{}, QStringLiteral("Partly on ") + sortedNames(anyOn).join(QStringLiteral(", "))};
    return {{}, QStringLiteral("Nowhere else")};
}

std::optional<Date> fromNanoseconds(std::optional<int64_t> ns) {
    if (!ns) return std::nullopt;
    return Date::fromUnix(static_cast<double>(*ns) / 1'000'000'000.0);
}

std::optional<Date> fromUnixSeconds(std::optional<double> s) {
    if (!s) return std::nullopt;
    return Date::fromUnix(*s);
}

template <class T>
void keepLater(std::optional<T>& mine, const std::optional<T>& theirs) {
    if (theirs && (!mine || *theirs > *mine)) mine = theirs;
}

// The first non-empty "/"-component of a path; empty when it has none.
QString firstComponent(QStringView rest) {
    for (QStringView part : rest.tokenize(u'/', Qt::SkipEmptyParts)) return part.toString();
    return {};
}

// Folders first, then files; each group by lower-cased name in plain text order.
void orderEntries(std::vector<BrowseResult::Item>& items) {
    std::vector<std::pair<QByteArray, BrowseResult::Item>> keyed;
    keyed.reserve(items.size());
    // std::move is only a cast here; the item is moved inside emplace_back, after lowerKey() has
    // read its name.
    for (BrowseResult::Item& i : items) keyed.emplace_back(PlainText::lowerKey(i.name), std::move(i));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.second.isFolder != b.second.isFolder) return a.second.isFolder;
        return a.first < b.first;
    });
    items.clear();
    for (auto& [key, item] : keyed) items.push_back(std::move(item));
}

}  // namespace

BrowseResult list(Catalog& catalog, const QString& drive, const QString& path) {
    const std::optional<DriveRecord> record = catalog.drive(drive);
    if (!record) throw Check1::CheckError::notCatalogued(drive);
    // The closing slash keeps "DCIM" from matching "DCIM2/a.jpg". The path must come without one
    // of its own, since "DCIM/" would give "DCIM//" and miss "DCIM/a.jpg".
    const QString prefix = path.isEmpty() ? QString() : path + u'/';

    std::vector<FileRecord> files;
    for (FileRecord& f : catalog.files(drive))
        if (f.counts && f.path.startsWith(prefix)) files.push_back(std::move(f));
    QStringList folders;
    for (const QString& f : catalog.folders(drive))
        if (f.startsWith(prefix)) folders << f;

    Holders holders;
    for (const DriveRecord& other : catalog.drives()) {
        if (!isEligible(other, drive)) continue;
        for (const FileRecord& f : catalog.files(other.uuid))
            if (f.counts && f.hash) holders[*f.hash].insert(other.name);
    }

    // Child path (prefix + one component) to the files beneath it.
    QHash<QString, std::vector<const FileRecord*>> groups;
    // The groups keep pointers into files, so files must not grow or be reordered from here on.
    for (const FileRecord& f : files) {
        const QString first = firstComponent(QStringView(f.path).mid(prefix.size()));
        if (!first.isEmpty()) groups[prefix + first].push_back(&f);
    }
    QSet<QString> children(groups.keyBegin(), groups.keyEnd());
    // Catalogued folders join the children so that a folder with no counted file beneath it still
    // gets an entry.
    for (const QString& folder : folders) {
        const QString first = firstComponent(QStringView(folder).mid(prefix.size()));
        if (!first.isEmpty()) children.insert(prefix + first);
    }

    // In path order, so that entries whose lower-cased names are equal keep the
    // catalog's order, as in the folder tree.
    QStringList childPaths(children.begin(), children.end());
    std::sort(childPaths.begin(), childPaths.end(),
              [](const QString& a, const QString& b) { return PlainText::key(a) < PlainText::key(b); });

    std::vector<BrowseResult::Item> items;
    items.reserve(childPaths.size());
    static const std::vector<const FileRecord*> none;
    for (const QString& child : childPaths) {
        const auto found = groups.constFind(child);
        // A folder without counted files has no group; it takes the shared empty one and ends with
        // fileCount 0 and the note "Empty".
        const std::vector<const FileRecord*>& group = found == groups.cend() ? none : *found;
        BrowseResult::Item item;
        item.name = child.mid(child.lastIndexOf(u'/') + 1);
        item.path = child;
        // A child is a file only when its group is that one file itself. For "DCIM/a.jpg" seen
        // from the top, the child is "DCIM", which differs from the file's path, so it is a folder
        // even with a single file. An empty group also makes a folder.
        item.isFolder = !(group.size() == 1 && group.front()->path == child);
        item.fileCount = static_cast<int64_t>(group.size());
        bool unhashed = false;
        // Unset means that no fingerprinted file has been seen yet, which differs from an empty
        // set, where the files seen share no drive.
        std::optional<Names> allOn;
        Names anyOn;
        for (const FileRecord* f : group) {
            item.size += f->size;
            keepLater(item.modified, fromNanoseconds(f->mtimeNs));
            keepLater(item.lastBackedUp, f->born);
            if (!f->hash) {
                unhashed = true;
                continue;
            }
            // A fingerprint that no other drive holds gives an empty set, which empties the
            // intersection for good: one such file leaves the folder without a common drive.
            const Names held = holders.value(*f->hash);
            if (allOn)
                allOn->intersect(held);
            else
                allOn = held;
            anyOn.unite(held);
        }
        const AlsoOn also = alsoOnOf(item.fileCount, unhashed, allOn, anyOn);
        item.alsoOn = also.alsoOn;
        item.alsoOnNote = also.note;
        items.push_back(std::move(item));
    }
    orderEntries(items);

    BrowseResult result = summary(*record, Mounts::currentMount(*record).has_value());
    result.path = path;
    result.items = std::move(items);
    return result;
}

BrowseResult summary(const DriveRecord& record, bool pluggedIn, std::optional<int64_t> free) {
    // The values follow the member order of BrowseResult, so reordering its fields would put
    // figures in the wrong place. path and items start empty, and list() fills them in.
    return BrowseResult{record.name, record.uuid, pluggedIn, record.lastSeen, record.capacity,
                        free.value_or(record.free), QString(), {}};
}

namespace {

// One folder or file while the tree grows.
struct N {
    QString name;
    QString path;
    std::map<QString, std::unique_ptr<N>> kids;  // by name
    std::vector<std::unique_ptr<N>> files;
    bool isFolder = true;
    int64_t size = 0;
    int64_t count = 0;
    std::optional<int64_t> mtimeNs;
    std::optional<double> born;
    std::optional<Names> allOn;
    Names anyOn;
    bool unhashed = false;
};

// Walks down from root and creates each missing folder on the way, so a parent need not be added
// before its child; an empty path gives root itself. Nodes are held by unique_ptr, so a returned
// pointer stays valid while other folders are added.
N* folderAt(N& root, const QString& path) {
    N* node = &root;
    for (QStringView part : QStringView(path).tokenize(u'/', Qt::SkipEmptyParts)) {
        const QString name = part.toString();
        std::unique_ptr<N>& kid = node->kids[name];
        if (!kid) {
            kid = std::make_unique<N>();
            kid->name = name;
            kid->path = node->path.isEmpty() ? name : node->path + u'/' + name;
        }
        node = kid.get();
    }
    return node;
}

// Finishes each sub-folder before folding it into the node, so a figure is final when its parent
// takes it. The sums are added to what is there, so this must run just once per tree: a second run
// would count the files again.
void rollUp(N& node, bool notes) {
    const auto take = [&](const N& child) {
        node.size += child.size;
        node.count += child.count;
        keepLater(node.mtimeNs, child.mtimeNs);
        keepLater(node.born, child.born);
        if (!notes) return;
        node.unhashed = node.unhashed || child.unhashed;
        node.anyOn.unite(child.anyOn);
        // An unset allOn means nothing fingerprinted beneath, as in an empty folder; taking it for
        // an empty set would wipe out the drives its siblings have in common. unhashed has been
        // carried up already.
        if (!child.allOn) return;
        if (node.allOn)
            node.allOn->intersect(*child.allOn);
        else
            node.allOn = child.allOn;
    };
    for (auto& [name, kid] : node.kids) {
        rollUp(*kid, notes);
        take(*kid);
    }
    for (const auto& file : node.files) take(*file);
}

// Declared ahead because convert(), convertOne() and contents() call each other in a ring, one
// turn per folder level.
std::vector<BrowseNode> convert(std::vector<const N*> nodes, bool notes);
std::vector<BrowseNode> contents(const N& folder, bool notes);

BrowseNode convertOne(const N& n, bool notes) {
    BrowseNode out;
    BrowseResult::Item& item = out.item;
    item.name = n.name;
    item.path = n.path;
    item.isFolder = n.isFolder;
    item.size = n.size;
    item.fileCount = n.count;
    item.modified = fromNanoseconds(n.mtimeNs);
    item.lastBackedUp = fromUnixSeconds(n.born);
    if (notes) {
        const AlsoOn also = alsoOnOf(n.count, n.unhashed, n.allOn, n.anyOn);
        item.alsoOn = also.alsoOn;
        item.alsoOnNote = also.note;
    }
    if (n.isFolder) out.children = contents(n, notes);
    return out;
}

// A folder's sub-folders converted, then its files.
std::vector<BrowseNode> contents(const N& folder, bool notes) {
    std::vector<const N*> kids;
    for (const auto& [name, kid] : folder.kids) kids.push_back(kid.get());
    std::vector<BrowseNode> out = convert(std::move(kids), notes);
    std::vector<const N*> files;
    for (const auto& f : folder.files) files.push_back(f.get());
    for (BrowseNode& f : convert(std::move(files), notes)) out.push_back(std::move(f));
    return out;
}

// Ordered by lower-cased name (computed once per node), stable.
std::vector<BrowseNode> convert(std::vector<const N*> nodes, bool notes) {
    std::vector<std::pair<QByteArray, const N*>> keyed;
    keyed.reserve(nodes.size());
    for (const N* n : nodes) keyed.emplace_back(PlainText::lowerKey(n->name), n);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<BrowseNode> out;
    out.reserve(keyed.size());
    for (const auto& [key, n] : keyed) out.push_back(convertOne(*n, notes));
    return out;
}

}  // namespace

std::vector<BrowseNode> tree(Catalog& catalog, const QString& drive, bool alsoOn) {
    Holders holders;
    if (alsoOn) {
        for (const DriveRecord& other : catalog.drives()) {
            if (!isEligible(other, drive)) continue;
            for (const Catalog::BrowseRow& row : catalog.browseRows(other.uuid))
                if (row.hash) holders[*row.hash].insert(other.name);
        }
    }

    N root;
    for (const QString& folder : catalog.folders(drive)) folderAt(root, folder);

    QString lastParent;
    N* lastNode = nullptr;
    for (const Catalog::BrowseRow& row : catalog.browseRows(drive)) {
        const qsizetype slash = row.path.lastIndexOf(u'/');
        const QString parentPath = slash < 0 ? QString() : row.path.left(slash);
        // lastNode is tested as well because a first row at the top has an empty parent, which
        // equals the empty lastParent while lastNode is still null. Remembering the last folder
        // spares a walk from root for runs of rows in the same folder; rows in another order work
        // too.
        if (!lastNode || parentPath != lastParent) {
            lastNode = parentPath.isEmpty() ? &root : folderAt(root, parentPath);
            lastParent = parentPath;
        }
        auto file = std::make_unique<N>();
        file->name = slash < 0 ? row.path : row.path.mid(slash + 1);
        file->path = row.path;
        file->isFolder = false;
        file->size = row.size;
        file->count = 1;
        file->mtimeNs = row.mtimeNs;
        file->born = row.born;
        if (alsoOn) {
            if (row.hash) {
                file->allOn = holders.value(*row.hash);
                file->anyOn = *file->allOn;
            } else {
                file->unhashed = true;
            }
        }
        lastNode->files.push_back(std::move(file));
    }

    rollUp(root, alsoOn);
    return contents(root, alsoOn);
}

}  // namespace Browse
