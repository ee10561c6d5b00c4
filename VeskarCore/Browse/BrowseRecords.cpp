#include "VeskarCore/Browse/BrowseRecords.h"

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
        found = nullptr;
        for (const BrowseNode& n : *level) {
            if (n.item.isFolder && Text::same(n.item.name, part)) {
                found = &n;
                break;
            }
        }
        if (!found) return nullptr;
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
    for (const BrowseNode& n : *candidates) {
        if (n.item.path == path) return &n;
    }
    return nullptr;
}

}  // namespace BrowseNodes

void to_json(Json& j, const BrowseResult::Item& i) {
    j = Json::object();
    j["name"] = i.name;
    j["path"] = i.path;
    j["isFolder"] = i.isFolder;
    j["size"] = i.size;
    j["fileCount"] = i.fileCount;
    JsonField::putOptional(j, "modified", i.modified);
    JsonField::putOptional(j, "lastBackedUp", i.lastBackedUp);
    j["alsoOn"] = i.alsoOn;
    JsonField::putOptional(j, "alsoOnNote", i.alsoOnNote);
}

void from_json(const Json& j, BrowseResult::Item& out) {
    BrowseResult::Item i;
    i.name = JsonField::require<QString>(j, "name");
    i.path = JsonField::require<QString>(j, "path");
    i.isFolder = JsonField::require<bool>(j, "isFolder");
    i.size = JsonField::requireInteger(j, "size");
    i.fileCount = JsonField::requireInteger(j, "fileCount");
    i.modified = JsonField::optional<Date>(j, "modified");
    i.lastBackedUp = JsonField::optional<Date>(j, "lastBackedUp");
    i.alsoOn = JsonField::require<decltype(i.alsoOn)>(j, "alsoOn");
    i.alsoOnNote = JsonField::optional<QString>(j, "alsoOnNote");
    out = std::move(i);
}

void to_json(Json& j, const BrowseResult& r) {
    j = Json::object();
    j["drive"] = r.drive;
    j["uuid"] = r.uuid;
    j["pluggedIn"] = r.pluggedIn;
    j["lastSeen"] = r.lastSeen;
    j["capacity"] = r.capacity;
    j["free"] = r.free;
    j["path"] = r.path;
    Json items = Json::array();
    for (const BrowseResult::Item& i : r.items) items.push_back(i);
    j["items"] = std::move(items);
}

void from_json(const Json& j, BrowseResult& out) {
    BrowseResult r;
    r.drive = JsonField::require<QString>(j, "drive");
    r.uuid = JsonField::require<QString>(j, "uuid");
    r.pluggedIn = JsonField::require<bool>(j, "pluggedIn");
    r.lastSeen = JsonField::require<Date>(j, "lastSeen");
    r.capacity = JsonField::requireInteger(j, "capacity");
    r.free = JsonField::requireInteger(j, "free");
    r.path = JsonField::require<QString>(j, "path");
    const Json& items = j.at("items");
    if (!items.is_array()) throw nlohmann::json::type_error::create(302, "items must be an array", &items);
    for (const Json& i : items) r.items.push_back(i.get<BrowseResult::Item>());
    out = std::move(r);
}
