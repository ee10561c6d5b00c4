#include "VeskarCore/Copy/VerifiedCopyRecords.h"

#include <QHash>
#include <algorithm>
#include <set>

namespace CaseCoding {

std::string caseKey(const Json& j, std::initializer_list<const char*> cases) {
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, wrongKeyCount, &j);
    std::string found;
    int n = 0;
    for (const char* c : cases) {
        if (j.contains(c)) {
            found = c;
            ++n;
        }
    }
    if (n != 1) throw nlohmann::json::type_error::create(302, wrongKeyCount, &j);
    return found;
}

}  // namespace CaseCoding

namespace VerifiedCopy {

size_t ItemHash::operator()(const Item& i) const noexcept {
    size_t seed = 0;
    auto mix = [&seed](size_t h) { seed ^= h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
    auto mixOptional = [&](bool present, size_t h) {
        mix(present ? 1 : 0);
        if (present) mix(h);
    };
    mix(qHash(i.source));
    mix(qHash(i.name));
    mix(std::hash<int64_t>{}(i.size));
    mixOptional(i.hash.has_value(), i.hash ? qHash(*i.hash) : 0);
    mix(std::hash<int64_t>{}(i.mtimeNs));
    mix(qHash(i.folder));
    mixOptional(i.fileID.has_value(), i.fileID ? std::hash<uint64_t>{}(*i.fileID) : 0);
    mixOptional(i.xmlFor.has_value(), i.xmlFor ? qHash(*i.xmlFor) : 0);
    return seed;
}

QStringList Plan::problemTexts() const {
    QStringList out;
    for (const PlanProblem& p : problems) out << p.sentence;
    return out;
}

QString Plan::sourceName() const {
    if (const auto* c = from<CardSource>()) return c->card.name;
    if (const auto* f = from<FolderSource>()) return f->name;
    return std::get<BackupSource>(source).working.name;
}

QString Plan::sourceUUID() const {
    if (const auto* c = from<CardSource>()) return c->card.uuid;
    if (const auto* b = from<BackupSource>()) return b->working.uuid;
    return {};
}

QString Plan::sourceMount() const {
    if (const auto* c = from<CardSource>()) return c->card.mount;
    if (const auto* f = from<FolderSource>()) return f->folder;
    return std::get<BackupSource>(source).working.mount;
}

QStringList Plan::folders() const {
    std::set<QString> seen;
    for (const Item& i : items) seen.insert(i.folder);  // QString orders by UTF-16 code units
    QStringList out;
    for (const QString& f : seen) out << f;
    return out;
}

int Plan::xmlCount() const {
    auto isXml = [](const Item& i) { return i.xmlFor.has_value(); };
    return static_cast<int>(std::count_if(items.begin(), items.end(), isXml) +
                            std::count_if(clashes.begin(), clashes.end(), isXml));
}

int Plan::fileCount() const { return static_cast<int>(items.size() + clashes.size()) - xmlCount(); }

std::vector<Outcome> Report::copied() const {
    std::vector<Outcome> out;
    for (const Outcome& o : outcomes)
        if (o.result.kind == Result::Case::copied) out.push_back(o);
    return out;
}

int64_t Report::copiedBytes() const {
    int64_t sum = 0;
    for (const Outcome& o : outcomes)
        if (o.result.kind == Result::Case::copied) sum += o.item.size;
    return sum;
}

std::vector<Outcome> Report::unfinished() const {
    std::vector<Outcome> out;
    for (const Outcome& o : outcomes)
        if (o.result.kind == Result::Case::failed || o.result.kind == Result::Case::notStarted) out.push_back(o);
    return out;
}

namespace {

QStringList textList(const Json& j, const char* key) {
    const Json& v = j.at(key);
    if (!v.is_array()) throw nlohmann::json::type_error::create(302, std::string(key) + " must be an array", &v);
    QStringList out;
    for (const Json& e : v) out << e.get<QString>();
    return out;
}

Json textArray(const QStringList& list) {
    Json a = Json::array();
    for (const QString& s : list) a.push_back(s);
    return a;
}

template <class T>
std::vector<T> recordList(const Json& j, const char* key) {
    const Json& v = j.at(key);
    if (!v.is_array()) throw nlohmann::json::type_error::create(302, std::string(key) + " must be an array", &v);
    std::vector<T> out;
    for (const Json& e : v) out.push_back(e.get<T>());
    return out;
}

uint64_t unsignedInteger(const Json& v) {
    if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<int64_t>() >= 0))
        throw nlohmann::json::type_error::create(302, "fileID must be a non-negative integer", &v);
    return v.get<uint64_t>();
}

}  // namespace

void to_json(Json& j, const Item& i) {
    j = Json::object();
    j["source"] = i.source;
    j["name"] = i.name;
    j["size"] = i.size;
    JsonField::putOptional(j, "hash", i.hash);
    j["mtimeNs"] = i.mtimeNs;
    j["folder"] = i.folder;
    JsonField::putOptional(j, "fileID", i.fileID);
    JsonField::putOptional(j, "xmlFor", i.xmlFor);
}

void from_json(const Json& j, Item& i) {
    using namespace JsonField;
    Item r;
    r.source = require<QString>(j, "source");
    r.name = require<QString>(j, "name");
    r.size = requireInteger(j, "size");
    r.hash = optional<QString>(j, "hash");
    r.mtimeNs = requireInteger(j, "mtimeNs");
    r.folder = require<QString>(j, "folder");
    if (auto it = j.find("fileID"); it != j.end() && !it->is_null()) r.fileID = unsignedInteger(*it);
    r.xmlFor = optional<QString>(j, "xmlFor");
    i = std::move(r);
}

// The stored form keeps the fields of one flat record: the source's name, uuid
// and mount as "card", "cardUUID" and "cardMount", the target as "working",
// "workingUUID" and "workingMount"; "fromMac" marks a folder source (the same
// text as "cardMount"), "toBackup" and "toBackupRoots" a backup.
void to_json(Json& j, const Plan& p) {
    j = Json::object();
    j["card"] = p.sourceName();
    j["cardUUID"] = p.sourceUUID();
    j["cardMount"] = p.sourceMount();
    j["working"] = p.target.name;
    j["workingUUID"] = p.target.uuid;
    j["workingMount"] = p.target.mount;
    j["items"] = p.items;
    j["clashes"] = p.clashes;
    j["bytes"] = p.bytes;
    j["free"] = p.free;
    j["problems"] = textArray(p.problemTexts());
    if (const auto* folder = p.from<FolderSource>()) j["fromMac"] = folder->folder;
    const auto* backup = p.from<BackupSource>();
    if (backup) j["toBackup"] = backup->base;
    j["toBackupRoots"] = textArray(backup ? backup->roots : QStringList());
}

void from_json(const Json& j, Plan& p) {
    using namespace JsonField;
    Plan r;
    const QString name = require<QString>(j, "card");
    const QString uuid = require<QString>(j, "cardUUID");
    const QString mount = require<QString>(j, "cardMount");
    r.target.name = require<QString>(j, "working");
    r.target.uuid = require<QString>(j, "workingUUID");
    r.target.mount = require<QString>(j, "workingMount");
    r.items = recordList<Item>(j, "items");
    r.clashes = recordList<Item>(j, "clashes");
    r.bytes = requireInteger(j, "bytes");
    r.free = requireInteger(j, "free");
    for (const QString& sentence : textList(j, "problems")) r.problems.push_back(PlanProblem{std::nullopt, {}, sentence});
    const auto fromComputer = optional<QString>(j, "fromMac");
    const auto toBackup = optional<QString>(j, "toBackup");
    const QStringList roots = textList(j, "toBackupRoots");
    // A plan is of one kind; a record that claims two, or a folder whose path
    // is not the one its items are read from, describes no copy this system made.
    if (fromComputer && toBackup) throw nlohmann::json::type_error::create(302, "a plan cannot have both fromMac and toBackup", &j);
    if (fromComputer && (*fromComputer != mount || !uuid.isEmpty()))
        throw nlohmann::json::type_error::create(302, "fromMac must equal cardMount, with an empty cardUUID", &j);
    if (!toBackup && !roots.isEmpty())
        throw nlohmann::json::type_error::create(302, "toBackupRoots must be empty without toBackup", &j);
    if (fromComputer) r.source = FolderSource{name, *fromComputer};
    else if (toBackup) r.source = BackupSource{Drive{name, uuid, mount}, *toBackup, roots};
    else r.source = CardSource{Drive{name, uuid, mount}};
    p = std::move(r);
}

void to_json(Json& j, const Result& r) {
    j = Json::object();
    switch (r.kind) {
    case Result::Case::copied: j["copied"] = Json::object(); break;
    case Result::Case::skipped: j["skipped"] = Json{{"_0", r.text}}; break;
    case Result::Case::failed: j["failed"] = Json{{"_0", r.text}}; break;
    case Result::Case::notStarted: j["notStarted"] = Json::object(); break;
    }
}

void from_json(const Json& j, Result& r) {
    const std::string key = CaseCoding::caseKey(j, {"copied", "skipped", "failed", "notStarted"});
    const Json& v = j.at(key);
    if (!v.is_object()) throw nlohmann::json::type_error::create(302, key + " must hold an object", &v);
    if (key == "copied") r = Result::copied();
    else if (key == "notStarted") r = Result::notStarted();
    else {
        const QString text = JsonField::require<QString>(v, "_0");
        r = key == "skipped" ? Result::skipped(text) : Result::failed(text);
    }
}

void to_json(Json& j, const Outcome& o) {
    j = Json::object();
    j["item"] = o.item;
    j["result"] = o.result;
    JsonField::putOptional(j, "writtenMtimeNs", o.writtenMtimeNs);
}

void from_json(const Json& j, Outcome& o) {
    Outcome r;
    r.item = JsonField::require<Item>(j, "item");
    r.result = JsonField::require<Result>(j, "result");
    if (auto it = j.find("writtenMtimeNs"); it != j.end() && !it->is_null()) r.writtenMtimeNs = JsonField::requireInteger(j, "writtenMtimeNs");
    o = std::move(r);
}

void to_json(Json& j, const Report& r) {
    j = Json::object();
    j["outcomes"] = r.outcomes;
    JsonField::putOptional(j, "stopped", r.stopped);
    j["leftovers"] = textArray(r.leftovers);
}

void from_json(const Json& j, Report& r) {
    Report out;
    out.outcomes = recordList<Outcome>(j, "outcomes");
    out.stopped = JsonField::optional<QString>(j, "stopped");
    out.leftovers = textList(j, "leftovers");
    r = std::move(out);
}

}  // namespace VerifiedCopy
