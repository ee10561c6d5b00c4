/*
 * Finds entries in a folder tree by path and carries browse results to and from JSON. folder()
 * descends one component at a time, and node() uses it to reach the parent before searching the
 * children. For JSON, one table of keys per type serves both directions, so writing and reading
 * stay in step.
 */
#include "VeskarCore/Browse/BrowseRecords.h"

#include "Common/JsonRecord.h"
#include "Common/Text.h"

namespace {

QStringList pathComponents(const QString& path) { return path.split(u'/', Qt::SkipEmptyParts); }

}  // namespace

namespace BrowseNodes {

const BrowseNode* folder(const std::vector<BrowseNode>& nodes, const QString& path) {
    const QStringList parts = pathComponents(path);
    if (parts.isEmpty()) return nullptr;
    const std::vector<BrowseNode>* level = &nodes;
    static const std::vector<BrowseNode> none;
    const BrowseNode* found = nullptr;
    for (const QString& part : parts) {
        // A name spelled exactly so comes first: two folders whose names differ only
        // in how their accents are composed are two folders on this file system.
        found = nullptr;
        for (const BrowseNode& n : *level) {
            if (n.item.isFolder && n.item.name == part) {
                found = &n;
                break;
            }
        }
        // Reached with found still null only when no name matched exactly; the first folder that
        // Text::same() accepts is then taken, and !found ends the loop.
        for (auto n = level->begin(); !found && n != level->end(); ++n) {
            if (n->item.isFolder && Text::same(n->item.name, part)) found = &*n;
        }
        if (!found) return nullptr;
        // A folder without a children list goes on with the empty list, so a further component
        // ends in null.
        level = found->children ? &*found->children : &none;
    }
    return found;
}

const BrowseNode* node(const std::vector<BrowseNode>& nodes, const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString parent = slash < 0 ? QString() : path.left(slash);
    const std::vector<BrowseNode>* candidates = &nodes;
    if (!parent.isEmpty()) {
        const BrowseNode* f = folder(nodes, parent);
        if (!f || !f->children) return nullptr;
        candidates = &*f->children;
    }
    // The whole path is compared exactly here, so although folder() may accept a differently
    // spelled parent, an entry is found only under the spelling its own path has.
    for (const BrowseNode& n : *candidates) {
        if (n.item.path == path) return &n;
    }
    return nullptr;
}

}  // namespace BrowseNodes

namespace {
using JsonRecord::field;
using Item = BrowseResult::Item;

constexpr auto itemFields = JsonRecord::fields(
    field("name", &Item::name), field("path", &Item::path), field("isFolder", &Item::isFolder),
    field("size", &Item::size), field("fileCount", &Item::fileCount), field("modified", &Item::modified),
    field("lastBackedUp", &Item::lastBackedUp), field("alsoOn", &Item::alsoOn),
    field("alsoOnNote", &Item::alsoOnNote));

constexpr auto resultFields = JsonRecord::fields(
    field("drive", &BrowseResult::drive), field("uuid", &BrowseResult::uuid),
    field("pluggedIn", &BrowseResult::pluggedIn), field("lastSeen", &BrowseResult::lastSeen),
    field("capacity", &BrowseResult::capacity), field("free", &BrowseResult::free),
    field("path", &BrowseResult::path), field("items", &BrowseResult::items));
}  // namespace

void to_json(Json& j, const Item& i) { JsonRecord::write(j, i, itemFields); }
// The value is built in full before it is assigned, so i keeps its old content if reading throws.
void from_json(const Json& j, Item& i) { i = JsonRecord::read<Item>(j, itemFields); }
void to_json(Json& j, const BrowseResult& r) { JsonRecord::write(j, r, resultFields); }
void from_json(const Json& j, BrowseResult& r) { r = JsonRecord::read<BrowseResult>(j, resultFields); }
