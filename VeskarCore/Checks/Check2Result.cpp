#include "VeskarCore/Checks/Check2Result.h"

#include "VeskarCore/Shoots/ShootJson.h"

#include <algorithm>

using Kind = Check2Result::Project::Kind;

namespace ProjectKinds {
QString text(Kind k) {
    switch (k) {
        case Kind::shoot: return QStringLiteral("shoot");
        case Kind::client: return QStringLiteral("client");
        case Kind::assets: return QStringLiteral("assets");
        case Kind::year: return QStringLiteral("year");
        case Kind::other: return QStringLiteral("other");
    }
    return {};
}
std::optional<Kind> fromText(const QString& t) {
    for (Kind k : allCases) {
        if (text(k) == t) return k;
    }
    return std::nullopt;
}
}  // namespace ProjectKinds

Check2Result::Project Check2Result::Project::folder(const QString& path) {
    Project p;
    p.path = path;
    p.name = path.section(QLatin1Char('/'), -1);
    p.kind = Kind::other;
    p.status = Status::red;
    return p;
}

int64_t Check2Result::Backup::percentFingerprinted() const {
    if (filesTotal == 0) return 100;
    return filesFingerprinted * 100 / filesTotal;
}

int Check2Result::redCount() const {
    return static_cast<int>(
        std::count_if(projects.begin(), projects.end(), [](const Project& p) { return p.status == Status::red; }));
}

int Check2Result::missingCount() const {
    return static_cast<int>(std::count_if(projects.begin(), projects.end(), [](const Project& p) {
        return p.status == Status::red && p.notConfirmed.size() < p.notBackedUp.size();
    }));
}

QSet<QString> Check2Result::notBackedUp() const {
    QSet<QString> all;
    for (const Project& p : projects) all.unite(QSet<QString>(p.notBackedUp.begin(), p.notBackedUp.end()));
    return all;
}

QSet<QString> Check2Result::notConfirmed() const {
    QSet<QString> all;
    for (const Project& p : projects) all.unite(QSet<QString>(p.notConfirmed.begin(), p.notConfirmed.end()));
    return all;
}

namespace {

// The projects at, inside or around `under` with something outstanding that the
// backup drive does not hold in full; never the top level.
std::vector<Check2Result::Project> outstanding(const std::vector<Check2Result::Project>& projects,
                                               const QString& under, const QString& backup) {
    std::vector<Check2Result::Project> out;
    for (const auto& p : projects) {
        const bool near = under.isEmpty() || p.path == under || p.path.startsWith(under + QLatin1Char('/')) ||
                          under.startsWith(p.path + QLatin1Char('/'));
        if (!near || p.notBackedUp.isEmpty() || p.backedUpTo.contains(backup) || p.path.isEmpty()) continue;
        out.push_back(p);
    }
    return out;
}

}  // namespace

std::vector<Check2Result::Project> Check2Result::toBackUp(const QString& under, const QString& backup) const {
    auto out = outstanding(projects, under, backup);
    std::erase_if(out, [](const Project& p) { return p.notConfirmed.size() >= p.notBackedUp.size(); });
    return out;
}

std::vector<Check2Result::Project> Check2Result::stillChecking(const QString& under, const QString& backup) const {
    auto out = outstanding(projects, under, backup);
    std::erase_if(out, [](const Project& p) { return p.notConfirmed.size() != p.notBackedUp.size(); });
    return out;
}

// JSON

void to_json(Json& j, Kind k) { j = ProjectKinds::text(k); }
void from_json(const Json& j, Kind& k) {
    if (!j.is_string()) throw nlohmann::json::type_error::create(302, "kind must be text", &j);
    const auto parsed = ProjectKinds::fromText(QString::fromStdString(j.get<std::string>()));
    if (!parsed) throw nlohmann::json::other_error::create(501, "unknown project kind " + j.get<std::string>(), &j);
    k = *parsed;
}


void to_json(Json& j, const Check2Result::Project& p) {
    j = Json::object();
    j["path"] = p.path;
    j["name"] = p.name;
    j["kind"] = p.kind;
    j["status"] = p.status;
    j["files"] = p.files;
    j["size"] = p.size;
    JsonField::putOptional(j, "lastChanged", p.lastChanged);
    j["backedUpTo"] = p.backedUpTo;
    j["partlyOn"] = p.partlyOn;
    j["sameFolderOn"] = ShootJson::textMap(p.sameFolderOn);
    j["newFiles"] = p.newFiles;
    j["changedFiles"] = p.changedFiles;
    j["unconfirmed"] = p.unconfirmed;
    JsonField::putOptional(j, "why", p.why);
    j["notBackedUp"] = p.notBackedUp;
    j["notConfirmed"] = p.notConfirmed;
}

void from_json(const Json& j, Check2Result::Project& p) {
    Check2Result::Project out;
    out.path = JsonField::require<QString>(j, "path");
    out.name = JsonField::require<QString>(j, "name");
    out.kind = JsonField::require<Kind>(j, "kind");
    out.status = JsonField::require<Status>(j, "status");
    out.files = JsonField::requireInteger(j, "files");
    out.size = JsonField::requireInteger(j, "size");
    out.lastChanged = JsonField::optional<Date>(j, "lastChanged");
    out.backedUpTo = JsonField::require<QStringList>(j, "backedUpTo");
    out.partlyOn = JsonField::require<QStringList>(j, "partlyOn");
    out.sameFolderOn = ShootJson::readTextMap(j.at("sameFolderOn"));
    out.newFiles = JsonField::requireInteger(j, "newFiles");
    out.changedFiles = JsonField::requireInteger(j, "changedFiles");
    out.unconfirmed = JsonField::requireInteger(j, "unconfirmed");
    out.why = JsonField::optional<QString>(j, "why");
    out.notBackedUp = JsonField::require<QStringList>(j, "notBackedUp");
    out.notConfirmed = JsonField::require<QStringList>(j, "notConfirmed");
    p = std::move(out);
}

void to_json(Json& j, const Check2Result::Backup& b) {
    j = Json::object();
    j["name"] = b.name;
    j["uuid"] = b.uuid;
    j["pluggedIn"] = b.pluggedIn;
    j["lastSeen"] = b.lastSeen;
    j["filesTotal"] = b.filesTotal;
    j["filesFingerprinted"] = b.filesFingerprinted;
}

void from_json(const Json& j, Check2Result::Backup& b) {
    Check2Result::Backup out;
    out.name = JsonField::require<QString>(j, "name");
    out.uuid = JsonField::require<QString>(j, "uuid");
    out.pluggedIn = JsonField::require<bool>(j, "pluggedIn");
    out.lastSeen = JsonField::require<Date>(j, "lastSeen");
    out.filesTotal = JsonField::requireInteger(j, "filesTotal");
    out.filesFingerprinted = JsonField::requireInteger(j, "filesFingerprinted");
    b = std::move(out);
}

void to_json(Json& j, const Check2Result& r) {
    j = Json::object();
    j["working"] = r.working;
    j["workingUUID"] = r.workingUUID;
    j["workingPluggedIn"] = r.workingPluggedIn;
    j["free"] = r.free;
    j["checkedAt"] = r.checkedAt;
    j["backups"] = r.backups;
    j["unread"] = r.unread;
    j["projects"] = r.projects;
}

void from_json(const Json& j, Check2Result& r) {
    Check2Result out;
    out.working = JsonField::require<QString>(j, "working");
    out.workingUUID = JsonField::require<QString>(j, "workingUUID");
    out.workingPluggedIn = JsonField::require<bool>(j, "workingPluggedIn");
    out.free = JsonField::requireInteger(j, "free");
    out.checkedAt = JsonField::require<Date>(j, "checkedAt");
    out.backups = JsonField::require<std::vector<Check2Result::Backup>>(j, "backups");
    out.unread = JsonField::require<QStringList>(j, "unread");
    out.projects = JsonField::require<std::vector<Check2Result::Project>>(j, "projects");
    r = std::move(out);
}
