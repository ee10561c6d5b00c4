/*
 * Turns statuses, card files and their groups into JSON and back. Statuses travel as words, and
 * one function supplies these words for both directions. The readers check the JSON type of text
 * and flag fields through small helpers that throw nlohmann errors naming the key. A file or group
 * is read into a local value first and handed over at the end, so a failed read leaves the
 * caller's object as it was.
 */
#include "VeskarCore/Checks/Check1Result.h"


namespace Statuses {
QString text(Status s) {
    switch (s) {
        case Status::green: return QStringLiteral("green");
        case Status::red: return QStringLiteral("red");
        case Status::grey: return QStringLiteral("grey");
    }
    // Reached only for a value outside the three enumerators; the result is then a null string.
    return {};
}
std::optional<Status> fromText(const QString& t) {
    // Searches by way of text(), so the two directions cannot drift apart. The match is exact:
    // "green" is found, "Green" is not. A status missing from allCases could be written but not
    // read back.
    for (Status s : allCases) {
        if (text(s) == t) return s;
    }
    return std::nullopt;
}
}  // namespace Statuses

// Storing the word and not the enum's number keeps saved data valid if the enumerators are
// reordered.
void to_json(Json& j, Status s) { j = Statuses::text(s); }
void from_json(const Json& j, Status& s) {
    if (!j.is_string()) throw nlohmann::json::type_error::create(302, "status must be text", &j);
    const auto parsed = Statuses::fromText(QString::fromStdString(j.get<std::string>()));
    // An unknown word is refused, not mapped to a default, and s is still untouched here.
    if (!parsed) throw nlohmann::json::other_error::create(501, "unknown status " + j.get<std::string>(), &j);
    s = *parsed;
}

namespace {

QString requireText(const Json& j, const char* key) {
    // at() throws when the key is missing, so absence and a wrong type both end in an exception;
    // null counts as a wrong type.
    const Json& v = j.at(key);
    if (!v.is_string()) throw nlohmann::json::type_error::create(302, std::string(key) + " must be text", &v);
    return QString::fromStdString(v.get<std::string>());
}

bool requireBool(const Json& j, const char* key) {
    const Json& v = j.at(key);
    // Numbers are not converted: 0 or 1 is refused here.
    if (!v.is_boolean()) throw nlohmann::json::type_error::create(302, std::string(key) + " must be true or false", &v);
    return v.get<bool>();
}

std::optional<QString> optionalText(const Json& j, const char* key) {
    auto it = j.find(key);
    // A missing key and an explicit null mean the same, no value; any other non-text value throws.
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
    // The reader takes this key through optionalText, so a file without a note survives the round
    // trip.
    JsonField::putOptional(j, "note", f.note);
    j["matches"] = f.matches;
    j["likely"] = f.likely;
    j["elsewhere"] = f.elsewhere;
    j["checking"] = f.checking;
    j["waitsForDrive"] = f.waitsForDrive;
}

void from_json(const Json& j, Check1Result::File& f) {
    // Filled completely before f is assigned, because any of the reads below may throw.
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
    // The counts are taken as stored and not recomputed from the list of files.
    out.total = JsonField::requireInteger(j, "total");
    out.red = JsonField::requireInteger(j, "red");
    out.suggest = optionalText(j, "suggest");
    out.suggestWhy = optionalText(j, "suggestWhy");
    out.files = JsonField::require<QStringList>(j, "files");
    g = std::move(out);
}
