#include "VeskarCore/Media/Check1Result.h"

#include "Common/PlatformWords.h"

#include <algorithm>

namespace Statuses {
QString text(Status s) {
    switch (s) {
        case Status::green: return QStringLiteral("green");
        case Status::red: return QStringLiteral("red");
        case Status::grey: return QStringLiteral("grey");
    }
    return {};
}
std::optional<Status> fromText(const QString& t) {
    for (Status s : allCases) {
        if (text(s) == t) return s;
    }
    return std::nullopt;
}
}  // namespace Statuses

void to_json(Json& j, Status s) { j = Statuses::text(s); }
void from_json(const Json& j, Status& s) {
    if (!j.is_string()) throw nlohmann::json::type_error::create(302, "status must be text", &j);
    const auto parsed = Statuses::fromText(QString::fromStdString(j.get<std::string>()));
    if (!parsed) throw nlohmann::json::other_error::create(501, "unknown status " + j.get<std::string>(), &j);
    s = *parsed;
}

namespace Check1Waitings {
QString text(Check1Result::Waiting w) {
    switch (w) {
        case Check1Result::Waiting::reading: return QStringLiteral("reading");
        case Check1Result::Waiting::workingDrive: return QStringLiteral("workingDrive");
        case Check1Result::Waiting::noWorkingDrive: return QStringLiteral("noWorkingDrive");
        case Check1Result::Waiting::macFolderMissing: return QStringLiteral("macFolderMissing");
    }
    return {};
}
std::optional<Check1Result::Waiting> fromText(const QString& t) {
    for (Check1Result::Waiting w : allCases) {
        if (text(w) == t) return w;
    }
    return std::nullopt;
}
}  // namespace Check1Waitings

void to_json(Json& j, Check1Result::Waiting w) { j = Check1Waitings::text(w); }
void from_json(const Json& j, Check1Result::Waiting& w) {
    if (!j.is_string()) throw nlohmann::json::type_error::create(302, "waiting must be text", &j);
    const auto parsed = Check1Waitings::fromText(QString::fromStdString(j.get<std::string>()));
    if (!parsed) throw nlohmann::json::other_error::create(501, "unknown waiting " + j.get<std::string>(), &j);
    w = *parsed;
}

int Check1Result::redCount() const {
    return static_cast<int>(std::count_if(files.begin(), files.end(), [](const File& f) { return f.status == Status::red; }));
}

int Check1Result::checkingCount() const {
    return static_cast<int>(
        std::count_if(files.begin(), files.end(), [](const File& f) { return f.status == Status::red && f.checking; }));
}

int Check1Result::waitsForDriveCount() const {
    return static_cast<int>(std::count_if(files.begin(), files.end(),
                                          [](const File& f) { return f.status == Status::red && f.waitsForDrive; }));
}

bool Check1Result::onlyChecking() const {
    const int checking = checkingCount();
    return checking > 0 && checking == redCount();
}

bool Check1Result::allGreen() const {
    return !waiting && !files.empty() &&
           std::all_of(files.begin(), files.end(), [](const File& f) { return f.status == Status::green; });
}

bool Check1Result::copiedAndChecked() const { return allGreen() && !fromMemory && targetPluggedIn; }

QString Check1Result::onWhat() const {
    QStringList names;
    names << target << others;
    for (QString& n : names) {
        if (macNames.contains(n)) n = QStringLiteral("your ") + PlatformWords::computer;
    }
    if (names.size() == 1) return names.front();
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

QStringList Check1Result::onlyInMacFolders(const QSet<QString>& names, bool targetIsMac) const {
    QStringList out;
    for (const File& f : files) {
        if (!targetIsMac && !f.matches.isEmpty()) continue;
        const bool allMac = std::all_of(f.elsewhere.begin(), f.elsewhere.end(),
                                        [&](const QString& n) { return names.contains(n); });
        if (allMac) out << f.path;
    }
    return out;
}

namespace {

QString requireText(const Json& j, const char* key) {
    const Json& v = j.at(key);
    if (!v.is_string()) throw nlohmann::json::type_error::create(302, std::string(key) + " must be text", &v);
    return QString::fromStdString(v.get<std::string>());
}

bool requireBool(const Json& j, const char* key) {
    const Json& v = j.at(key);
    if (!v.is_boolean()) throw nlohmann::json::type_error::create(302, std::string(key) + " must be true or false", &v);
    return v.get<bool>();
}

std::optional<QString> optionalText(const Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) throw nlohmann::json::type_error::create(302, std::string(key) + " must be text", &*it);
    return QString::fromStdString(it->get<std::string>());
}

}  // namespace

void to_json(Json& j, const Check1Result::File& f) {
    j = Json::object();
    j["path"] = f.path;
    j["size"] = f.size;
    j["capture"] = f.capture;
    j["camera"] = f.camera;
    j["day"] = f.day;
    j["kind"] = f.kind;
    j["status"] = f.status;
    JsonField::putOptional(j, "note", f.note);
    j["matches"] = f.matches;
    j["likely"] = f.likely;
    j["elsewhere"] = f.elsewhere;
    j["checking"] = f.checking;
    j["waitsForDrive"] = f.waitsForDrive;
}

void from_json(const Json& j, Check1Result::File& f) {
    Check1Result::File out;
    out.path = requireText(j, "path");
    out.size = JsonField::requireInteger(j, "size");
    out.capture = JsonField::require<Date>(j, "capture");
    out.camera = requireText(j, "camera");
    out.day = requireText(j, "day");
    out.kind = JsonField::require<MediaKind>(j, "kind");
    out.status = JsonField::require<Status>(j, "status");
    out.note = optionalText(j, "note");
    out.matches = JsonField::require<QStringList>(j, "matches");
    out.likely = JsonField::require<QStringList>(j, "likely");
    out.elsewhere = JsonField::require<QStringList>(j, "elsewhere");
    out.checking = requireBool(j, "checking");
    out.waitsForDrive = requireBool(j, "waitsForDrive");
    f = std::move(out);
}

void to_json(Json& j, const Check1Result::Group& g) {
    j = Json::object();
    j["camera"] = g.camera;
    j["day"] = g.day;
    j["kind"] = g.kind;
    j["status"] = g.status;
    j["total"] = g.total;
    j["red"] = g.red;
    JsonField::putOptional(j, "suggest", g.suggest);
    JsonField::putOptional(j, "suggestWhy", g.suggestWhy);
    j["files"] = g.files;
}

void from_json(const Json& j, Check1Result::Group& g) {
    Check1Result::Group out;
    out.camera = requireText(j, "camera");
    out.day = requireText(j, "day");
    out.kind = JsonField::require<MediaKind>(j, "kind");
    out.status = JsonField::require<Status>(j, "status");
    out.total = JsonField::requireInteger(j, "total");
    out.red = JsonField::requireInteger(j, "red");
    out.suggest = optionalText(j, "suggest");
    out.suggestWhy = optionalText(j, "suggestWhy");
    out.files = JsonField::require<QStringList>(j, "files");
    g = std::move(out);
}

void to_json(Json& j, const Check1Result& r) {
    j = Json::object();
    j["card"] = r.card;
    j["cardUUID"] = r.cardUUID;
    j["target"] = r.target;
    j["targetUUID"] = r.targetUUID;
    j["targetPluggedIn"] = r.targetPluggedIn;
    j["others"] = r.others;
    j["workingNames"] = r.workingNames;
    j["files"] = r.files;
    j["groups"] = r.groups;
    JsonField::putOptional(j, "waiting", r.waiting);
    j["macNames"] = r.macNames;
    j["onlyOnMac"] = r.onlyOnMac;
    JsonField::putOptional(j, "fromMemory", r.fromMemory);
}

void from_json(const Json& j, Check1Result& r) {
    Check1Result out;
    out.card = requireText(j, "card");
    out.cardUUID = requireText(j, "cardUUID");
    out.target = requireText(j, "target");
    out.targetUUID = requireText(j, "targetUUID");
    out.targetPluggedIn = requireBool(j, "targetPluggedIn");
    out.others = JsonField::require<QStringList>(j, "others");
    out.workingNames = JsonField::require<QStringList>(j, "workingNames");
    out.files = JsonField::require<std::vector<Check1Result::File>>(j, "files");
    out.groups = JsonField::require<std::vector<Check1Result::Group>>(j, "groups");
    out.waiting = JsonField::optional<Check1Result::Waiting>(j, "waiting");
    out.macNames = JsonField::require<QStringList>(j, "macNames");
    out.onlyOnMac = requireBool(j, "onlyOnMac");
    out.fromMemory = JsonField::optional<Date>(j, "fromMemory");
    r = std::move(out);
}
