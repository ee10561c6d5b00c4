#include "VeskarCore/Folders/FolderTemplate.h"

#include "Common/Log.h"
#include "Common/Text.h"
#include "VeskarCore/Media/CameraLayouts.h"
#include "VeskarCore/Folders/FolderScan.h"
#include "VeskarCore/Folders/FoldersLog.h"

#include <QHash>
#include <functional>

using Folder = FolderTemplate::Folder;
using Level = FolderTemplate::Level;
using When = Folder::When;
using Role = Folder::Role;

namespace {
bool sameOptional(const std::optional<QString>& a, const std::optional<QString>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || Text::same(*a, *b);
}
}  // namespace

// --- Equality

bool Level::operator==(const Level& o) const {
    return kind == o.kind && (kind != Kind::fixed || Text::same(name, o.name));
}

bool Folder::operator==(const Folder& o) const {
    return Text::same(name, o.name) && when == o.when && role == o.role && children == o.children &&
           sameOptional(cameraWord, o.cameraWord);
}

bool FolderTemplate::sameStructure(const FolderTemplate& o) const {
    return levels == o.levels && date == o.date && shootName == o.shootName && withoutDate == o.withoutDate &&
           inside == o.inside && sameOptional(clientLabel, o.clientLabel) && nameFirst == o.nameFirst &&
           sameOptional(separator, o.separator) && sameOptional(downloads, o.downloads);
}

bool FolderTemplate::operator==(const FolderTemplate& o) const {
    return sameStructure(o) && Text::same(source, o.source);
}

size_t qHash(const Level& level, size_t seed) {
    seed = ::qHash(static_cast<int>(level.kind), seed);
    return level.kind == Level::Kind::fixed ? ::qHash(Text::nfc(level.name), seed) : seed;
}

void FolderTemplate::setUsesDate(bool uses) {
    withoutDate = uses ? std::nullopt : std::optional<bool>(true);
}

void FolderTemplate::setNameBeforeDate(bool before) {
    nameFirst = before ? std::optional<bool>(true) : std::nullopt;
}

// --- Enumerations

namespace FolderTemplates {

When medium(Role role) {
    switch (role) {
    case Role::cameras:
    case Role::footage: return When::video;
    case Role::photos:
    case Role::photosInOne: return When::photo;
    case Role::audio: return When::audio;
    case Role::plain: break;
    }
    return When::always;
}

QString text(When w) {
    switch (w) {
    case When::always: return QStringLiteral("always");
    case When::video: return QStringLiteral("video");
    case When::photo: return QStringLiteral("photo");
    case When::audio: return QStringLiteral("audio");
    }
    return {};
}

QString text(Role r) {
    switch (r) {
    case Role::plain: return QStringLiteral("plain");
    case Role::cameras: return QStringLiteral("cameras");
    case Role::footage: return QStringLiteral("footage");
    case Role::photos: return QStringLiteral("photos");
    case Role::photosInOne: return QStringLiteral("photosInOne");
    case Role::audio: return QStringLiteral("audio");
    }
    return {};
}

std::optional<When> whenFromText(const QString& t) {
    for (When w : allWhens)
        if (text(w) == t) return w;
    return std::nullopt;
}

std::optional<Role> roleFromText(const QString& t) {
    for (Role r : {Role::plain, Role::cameras, Role::footage, Role::photos, Role::photosInOne, Role::audio})
        if (text(r) == t) return r;
    return std::nullopt;
}

}  // namespace FolderTemplates

// --- JSON

void to_json(Json& j, When w) { j = FolderTemplates::text(w).toStdString(); }
void from_json(const Json& j, When& w) {
    const auto v = FolderTemplates::whenFromText(QString::fromStdString(j.get<std::string>()));
    if (!v) throw nlohmann::json::type_error::create(302, "unknown when", &j);
    w = *v;
}
void to_json(Json& j, Role r) { j = FolderTemplates::text(r).toStdString(); }
void from_json(const Json& j, Role& r) {
    const auto v = FolderTemplates::roleFromText(QString::fromStdString(j.get<std::string>()));
    if (!v) throw nlohmann::json::type_error::create(302, "unknown role", &j);
    r = *v;
}

void to_json(Json& j, const Level& level) {
    j = Json::object();
    switch (level.kind) {
    case Level::Kind::year: j["year"] = Json::object(); break;
    case Level::Kind::fixed: j["fixed"] = Json{{"_0", level.name}}; break;
    case Level::Kind::client: j["client"] = Json::object(); break;
    }
}

void from_json(const Json& j, Level& level) {
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "level must be an object", &j);
    const int present = int(j.contains("year")) + int(j.contains("fixed")) + int(j.contains("client"));
    if (present != 1) throw nlohmann::json::other_error::create(501, "a level holds exactly one kind", &j);
    auto payload = [&](const char* key) -> const Json& {
        const Json& v = j.at(key);
        if (!v.is_object()) throw nlohmann::json::type_error::create(302, "level payload must be an object", &v);
        return v;
    };
    if (j.contains("year")) {
        payload("year");
        level = Level::year();
    } else if (j.contains("client")) {
        payload("client");
        level = Level::client();
    } else {
        level = Level::fixed(JsonField::require<QString>(payload("fixed"), "_0"));
    }
}

void to_json(Json& j, const Folder& f) {
    j = Json::object();
    j["name"] = f.name;
    j["when"] = f.when;
    j["role"] = f.role;
    j["children"] = Json::array();
    for (const Folder& c : f.children) j["children"].push_back(c);
    JsonField::putOptional(j, "cameraWord", f.cameraWord);
}

void from_json(const Json& j, Folder& f) {
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "folder must be an object", &j);
    f.name = JsonField::require<QString>(j, "name");
    f.when = JsonField::require<When>(j, "when");
    f.role = JsonField::require<Role>(j, "role");
    f.children = JsonField::require<std::vector<Folder>>(j, "children");
    f.cameraWord = JsonField::optional<QString>(j, "cameraWord");
}

void to_json(Json& j, const FolderTemplate& t) {
    j = Json::object();
    j["levels"] = Json::array();
    for (const Level& l : t.levels) j["levels"].push_back(l);
    j["date"] = t.date;
    j["shootName"] = t.shootName;
    JsonField::putOptional(j, "withoutDate", t.withoutDate);
    j["inside"] = Json::array();
    for (const Folder& f : t.inside) j["inside"].push_back(f);
    j["source"] = t.source;
    JsonField::putOptional(j, "clientLabel", t.clientLabel);
    JsonField::putOptional(j, "nameFirst", t.nameFirst);
    JsonField::putOptional(j, "separator", t.separator);
    JsonField::putOptional(j, "downloads", t.downloads);
}

void from_json(const Json& j, FolderTemplate& t) {
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "layout must be an object", &j);
    FolderTemplate out;
    out.levels = JsonField::require<std::vector<Level>>(j, "levels");
    out.date = JsonField::require<NewShoot::DateStyle>(j, "date");
    out.shootName = JsonField::require<bool>(j, "shootName");
    out.withoutDate = JsonField::optional<bool>(j, "withoutDate");
    out.inside = JsonField::require<std::vector<Folder>>(j, "inside");
    out.source = JsonField::require<QString>(j, "source");
    out.clientLabel = JsonField::optional<QString>(j, "clientLabel");
    out.nameFirst = JsonField::optional<bool>(j, "nameFirst");
    out.separator = JsonField::optional<QString>(j, "separator");
    out.downloads = JsonField::optional<QString>(j, "downloads");
    t = std::move(out);
}

QString FolderTemplate::encoded() const {
    const Json j = *this;
    return QString::fromStdString(j.dump());
}

std::optional<FolderTemplate> FolderTemplate::decode(const QString& json) {
    try {
        return Json::parse(json.toStdString()).get<FolderTemplate>();
    } catch (const nlohmann::json::exception&) {
        Log::passedOver(foldersLog(), QStringLiteral("reading a stored folder layout"));
        return std::nullopt;
    }
}

// --- Built-in layouts

QString Folder::photoWord() { return QStringLiteral("RAWs"); }

FolderTemplate FolderTemplate::classic(NewShoot::DateStyle date) {
    return FolderTemplate({Level::year(), Level::fixed(QStringLiteral("Client work")), Level::client()}, date, true,
                          {Folder(QStringLiteral("Photo"), When::photo, Role::plain,
                                  {Folder(QStringLiteral("RAW"), When::photo, Role::photos),
                                   Folder(QStringLiteral("Exports"), When::photo, Role::plain)}),
                           Folder(QStringLiteral("Footage"), When::video, Role::cameras),
                           Folder(QStringLiteral("Project"), When::video, Role::plain)},
                          QStringLiteral("veskar's original setup"));
}

const std::vector<FolderTemplate::Preset>& FolderTemplate::presets() {
    static const std::vector<Preset> list = [] {
        FolderTemplate simple({Level::fixed(QStringLiteral("Clients")), Level::client()}, NewShoot::DateStyle::iso,
                              true,
                              {Folder(QStringLiteral("Video"), When::video, Role::cameras),
                               Folder(QStringLiteral("Photo"), When::photo, Role::photos, {}, Folder::photoWord())},
                              QStringLiteral("Simple"));
        simple.downloads = QStringLiteral("Assets");
        return std::vector<Preset>{
            {QStringLiteral("Simple"), QString::fromUtf8("Clients \u203a Client name \u203a YYYY-MM-DD Project \u203a Video \u00b7 Photo"),
             simple}};
    }();
    return list;
}

// --- Reserved names at the top of a drive

bool FolderTemplate::reservedAtTop(const QString& name) {
    const QString t = Text::trimmed(name);
    for (const QString& reserved : FolderScan::reservedTopNames())
        if (Text::sameIgnoringCase(t, reserved)) return true;
    static const QStringList more{"MISC", "SYSTEM VOLUME INFORMATION", "LOST.DIR", "$RECYCLE.BIN", "AVF_INFO"};
    if (more.contains(t.toUpper())) return true;
    return VolumeClassifier::matchesCameraLayout(t);
}

// --- Role paths

namespace {
// Depth-first, pre-order: the path and folder of the first folder that passes.
std::optional<std::pair<QString, const Folder*>> firstFolder(const std::vector<Folder>& list,
                                                             const std::function<bool(const Folder&)>& test,
                                                             const QString& parent = {}) {
    for (const Folder& f : list) {
        const QString path = parent.isEmpty() ? f.name : parent + u'/' + f.name;
        if (test(f)) return std::make_pair(path, &f);
        if (auto found = firstFolder(f.children, test, path)) return found;
    }
    return std::nullopt;
}

std::optional<QString> firstPath(const std::vector<Folder>& inside, std::initializer_list<Role> roles) {
    const std::vector<Role> wanted(roles);
    auto found = firstFolder(inside, [&](const Folder& f) {
        return std::find(wanted.begin(), wanted.end(), f.role) != wanted.end();
    });
    if (!found) return std::nullopt;
    return found->first;
}

std::optional<Folder> firstWithRole(const std::vector<Folder>& inside, Role role) {
    auto found = firstFolder(inside, [&](const Folder& f) { return f.role == role; });
    if (!found) return std::nullopt;
    return *found->second;
}
}  // namespace

std::optional<QString> FolderTemplate::photosPath() const { return firstPath(inside, {Role::photos, Role::photosInOne}); }
std::optional<QString> FolderTemplate::camerasPath() const { return firstPath(inside, {Role::cameras}); }
std::optional<QString> FolderTemplate::footagePath() const { return firstPath(inside, {Role::footage}); }
std::optional<QString> FolderTemplate::audioPath() const { return firstPath(inside, {Role::audio}); }
bool FolderTemplate::photosInOne() const { return firstPath(inside, {Role::photosInOne}).has_value(); }
std::optional<Folder> FolderTemplate::photoCameraFolder() const { return firstWithRole(inside, Role::photos); }
std::optional<Folder> FolderTemplate::videoCameraFolder() const { return firstWithRole(inside, Role::cameras); }

bool FolderTemplate::filesStraightInProject() const {
    return !photosPath() || (!camerasPath() && !footagePath());
}
