#include "VeskarCore/Catalog/Records.h"

namespace {

template <class E, size_t N>
std::optional<E> parseText(const QString& text, const std::array<E, N>& cases, QString (*name)(E)) {
    for (E e : cases) {
        if (name(e) == text) return e;
    }
    return std::nullopt;
}

template <class E, size_t N>
E decodeEnum(const Json& j, const std::array<E, N>& cases, QString (*name)(E), const char* what) {
    if (!j.is_string()) throw nlohmann::json::type_error::create(302, std::string(what) + " must be text", &j);
    if (auto e = parseText(QString::fromStdString(j.get<std::string>()), cases, name)) return *e;
    throw nlohmann::json::other_error::create(501, std::string("unknown ") + what + " " + j.get<std::string>(), &j);
}

}  // namespace

namespace DriveRoles {
QString text(DriveRole r) {
    switch (r) {
        case DriveRole::card: return QStringLiteral("card");
        case DriveRole::working: return QStringLiteral("working");
        case DriveRole::backup: return QStringLiteral("backup");
        case DriveRole::ignore: return QStringLiteral("ignore");
        case DriveRole::unassigned: return QStringLiteral("unassigned");
    }
    return {};
}
std::optional<DriveRole> fromText(const QString& t) { return parseText(t, allCases, &text); }
}  // namespace DriveRoles

namespace MediaKinds {
QString text(MediaKind k) {
    switch (k) {
        case MediaKind::video: return QStringLiteral("video");
        case MediaKind::photo: return QStringLiteral("photo");
        case MediaKind::audio: return QStringLiteral("audio");
        case MediaKind::sidecar: return QStringLiteral("sidecar");
        case MediaKind::other: return QStringLiteral("other");
    }
    return {};
}
std::optional<MediaKind> fromText(const QString& t) { return parseText(t, allCases, &text); }
}  // namespace MediaKinds

namespace MediumTypes {
QString rawValue(MediumType m) {
    switch (m) {
        case MediumType::ssd: return QStringLiteral("ssd");
        case MediumType::hdd: return QStringLiteral("hdd");
        case MediumType::unknown: return QStringLiteral("unknown");
    }
    return {};
}
QString label(MediumType m) {
    switch (m) {
        case MediumType::ssd: return QStringLiteral("SSD");
        case MediumType::hdd: return QStringLiteral("HDD");
        case MediumType::unknown: return QStringLiteral("Drive");
    }
    return {};
}
std::optional<MediumType> fromText(const QString& t) { return parseText(t, allCases, &rawValue); }
}  // namespace MediumTypes

void to_json(Json& j, DriveRole r) { j = DriveRoles::text(r); }
void from_json(const Json& j, DriveRole& r) { r = decodeEnum(j, DriveRoles::allCases, &DriveRoles::text, "role"); }
void to_json(Json& j, MediaKind k) { j = MediaKinds::text(k); }
void from_json(const Json& j, MediaKind& k) { k = decodeEnum(j, MediaKinds::allCases, &MediaKinds::text, "kind"); }
void to_json(Json& j, MediumType m) { j = MediumTypes::rawValue(m); }
void from_json(const Json& j, MediumType& m) {
    m = decodeEnum(j, MediumTypes::allCases, &MediumTypes::rawValue, "medium");
}

QString FileRecord::name() const {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? path : path.mid(slash + 1);
}

QString FileRecord::folder() const {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

void to_json(Json& j, const DriveRecord& r) {
    j = Json::object();
    j["uuid"] = r.uuid;
    j["name"] = r.name;
    j["role"] = r.role;
    j["fileSystem"] = r.fileSystem;
    j["capacity"] = r.capacity;
    j["free"] = r.free;
    j["lastSeen"] = r.lastSeen;
    j["lastMount"] = r.lastMount;
    j["filesTotal"] = r.filesTotal;
    j["filesHashed"] = r.filesHashed;
    j["medium"] = r.medium;
    JsonField::putOptional(j, "added", r.added);
}

void from_json(const Json& j, DriveRecord& r) {
    using namespace JsonField;
    r.uuid = require<QString>(j, "uuid");
    r.name = require<QString>(j, "name");
    r.role = require<DriveRole>(j, "role");
    r.fileSystem = require<QString>(j, "fileSystem");
    r.capacity = requireInteger(j, "capacity");
    r.free = requireInteger(j, "free");
    r.lastSeen = require<Date>(j, "lastSeen");
    r.lastMount = require<QString>(j, "lastMount");
    r.filesTotal = requireInteger(j, "filesTotal");
    r.filesHashed = requireInteger(j, "filesHashed");
    r.medium = require<MediumType>(j, "medium");
    r.added = optional<Date>(j, "added");
}

void to_json(Json& j, const FileRecord& r) {
    j = Json::object();
    j["drive"] = r.drive;
    j["path"] = r.path;
    j["size"] = r.size;
    j["mtimeNs"] = r.mtimeNs;
    j["kind"] = r.kind;
    j["counts"] = r.counts;
    JsonField::putOptional(j, "reason", r.reason);
    JsonField::putOptional(j, "capture", r.capture);
    JsonField::putOptional(j, "camera", r.camera);
    JsonField::putOptional(j, "hash", r.hash);
    JsonField::putOptional(j, "hashedAt", r.hashedAt);
    JsonField::putOptional(j, "born", r.born);
    JsonField::putOptional(j, "ctimeNs", r.ctimeNs);
}

void from_json(const Json& j, FileRecord& r) {
    using namespace JsonField;
    r.drive = require<QString>(j, "drive");
    r.path = require<QString>(j, "path");
    r.size = requireInteger(j, "size");
    r.mtimeNs = requireInteger(j, "mtimeNs");
    r.kind = require<MediaKind>(j, "kind");
    if (!j.at("counts").is_boolean()) throw nlohmann::json::type_error::create(302, "counts must be a Boolean", &j);
    r.counts = j.at("counts").get<bool>();
    r.reason = optional<QString>(j, "reason");
    r.capture = optional<Date>(j, "capture");
    r.camera = optional<QString>(j, "camera");
    r.hash = optional<QString>(j, "hash");
    r.hashedAt = optional<Date>(j, "hashedAt");
    r.born = optional<Date>(j, "born");
    if (const auto it = j.find("ctimeNs"); it != j.end() && !it->is_null()) r.ctimeNs = requireInteger(j, "ctimeNs");
}
