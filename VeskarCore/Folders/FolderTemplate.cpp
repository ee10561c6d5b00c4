/*
 * Compares folder layouts, turns them into JSON text and back, supplies the built-in ones and
 * finds where each medium lands inside a project. Storage is driven by field tables: encoded()
 * writes through the to_json overloads, while decode() parses the text and goes back through the
 * from_json overloads, which recurse into nested folders. The enumeration tables serve both those
 * overloads and the plain text functions, so a value is spelled alike in either. The role lookups
 * at the end share one depth-first search over `inside`, so the order of the folders decides which
 * one is found.
 */
#include "VeskarCore/Folders/FolderTemplate.h"

#include "Common/Log.h"
#include "Common/EnumText.h"
#include "Common/JsonCases.h"
#include "Common/JsonRecord.h"
#include "Common/JsonText.h"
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
// An absent text and a present but empty one are different. Once the first test has passed, both
// sides are present or both absent, so checking `a` alone is enough before reading `*b`.
bool sameOptional(const std::optional<QString>& a, const std::optional<QString>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || Text::same(*a, *b);
}
}  // namespace

// --- Equality

bool Level::operator==(const Level& o) const {
    // The name counts only for a fixed level; two client levels are equal whatever their names
    // hold. qHash() below has to follow the same rule.
    return kind == o.kind && (kind != Kind::fixed || Text::same(name, o.name));
}

// Comparing `children` comes back to this operator for each pair, so whole subtrees are compared
// and the same folders in another order are not equal.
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

// Levels that compare equal must hash alike, so the name is mixed in only for a fixed level. It is
// hashed in its NFC form, which gives "é" one hash whether it was typed as one character or as "e"
// plus an accent.
size_t qHash(const Level& level, size_t seed) {
    seed = ::qHash(static_cast<int>(level.kind), seed);
    return level.kind == Level::Kind::fixed ? ::qHash(Text::nfc(level.name), seed) : seed;
}

// The default is stored as an absent value, not as false, because sameStructure() compares the
// optionals themselves: false and absent would count as different layouts though both read as
// "uses a date". setNameBeforeDate() keeps the same rule for `nameFirst`.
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

namespace {
// These words also go through the JSON conversions below, so changing one changes the stored form
// of a layout and not just a label.
constexpr auto whens = enumTexts<When>("when", {
    {When::always, u"always"},
    {When::video, u"video"},
    {When::photo, u"photo"},
    {When::audio, u"audio"},
});
// Stops the build when the table and `allWhens` in the header no longer match, so a new value has
// to be added to both.
static_assert(whens.cases() == allWhens);

constexpr auto roles = enumTexts<Role>("role", {
    {Role::plain, u"plain"},
    {Role::cameras, u"cameras"},
    {Role::footage, u"footage"},
    {Role::photos, u"photos"},
    {Role::photosInOne, u"photosInOne"},
    {Role::audio, u"audio"},
});
}  // namespace

QString text(When w) { return whens.text(w); }
QString text(Role r) { return roles.text(r); }
std::optional<When> whenFromText(const QString& t) { return whens.fromText(t); }
std::optional<Role> roleFromText(const QString& t) { return roles.fromText(t); }

}  // namespace FolderTemplates

// --- JSON

void to_json(Json& j, When w) { j = FolderTemplates::whens.toJson(w); }
void from_json(const Json& j, When& w) { w = FolderTemplates::whens.fromJson(j); }
void to_json(Json& j, Role r) { j = FolderTemplates::roles.toJson(r); }
void from_json(const Json& j, Role& r) { r = FolderTemplates::roles.fromJson(j); }

void to_json(Json& j, const Level& level) {
    switch (level.kind) {
    case Level::Kind::year: j = JsonCases::write("year"); break;
    case Level::Kind::fixed: j = JsonCases::write("fixed", level.name); break;
    case Level::Kind::client: j = JsonCases::write("client"); break;
    }
}

// Any name other than year and client ends in the last branch as a fixed level. A new kind
// therefore needs its own branch here, besides its entry in the list and its case in to_json.
void from_json(const Json& j, Level& level) {
    const JsonCases::Case c = JsonCases::read(j, {"year", "fixed", "client"});
    if (c.name == "year") level = Level::year();
    else if (c.name == "client") level = Level::client();
    else level = Level::fixed(JsonCases::text(c));
}

namespace {
using JsonRecord::field;

// `children` holds the same type as the record, so reading or writing it returns to the Folder
// overloads for each child. This is the recursion that the nesting limit in decoded() bounds.
constexpr auto folderFields = JsonRecord::fields(
    field("name", &Folder::name), field("when", &Folder::when), field("role", &Folder::role),
    field("children", &Folder::children), field("cameraWord", &Folder::cameraWord));

// A new member of the layout needs an entry here as well as a comparison in sameStructure();
// without the entry its value is not written and is lost on the next reading.
constexpr auto layoutFields = JsonRecord::fields(
    field("levels", &FolderTemplate::levels), field("date", &FolderTemplate::date),
    field("shootName", &FolderTemplate::shootName), field("withoutDate", &FolderTemplate::withoutDate),
    field("inside", &FolderTemplate::inside), field("source", &FolderTemplate::source),
    field("clientLabel", &FolderTemplate::clientLabel), field("nameFirst", &FolderTemplate::nameFirst),
    field("separator", &FolderTemplate::separator), field("downloads", &FolderTemplate::downloads));
}  // namespace

void to_json(Json& j, const Folder& f) { JsonRecord::write(j, f, folderFields); }
void from_json(const Json& j, Folder& f) { f = JsonRecord::read<Folder>(j, folderFields); }
void to_json(Json& j, const FolderTemplate& t) { JsonRecord::write(j, t, layoutFields); }
void from_json(const Json& j, FolderTemplate& t) { t = JsonRecord::read<FolderTemplate>(j, layoutFields); }

QString FolderTemplate::encoded() const {
    const Json j = *this;
    return QString::fromStdString(j.dump());
}

FolderTemplate FolderTemplate::decoded(const QString& json) {
    // Read with the kit's nesting limit: folders are read back recursively,
    // so a text nested deeper than any layout must not reach them.
    return JsonKit::parsed(json.toStdString()).get<FolderTemplate>();
}

std::optional<FolderTemplate> FolderTemplate::decode(const QString& json) {
    try {
        return decoded(json);
    } catch (const nlohmann::json::exception&) {
        // Only the JSON library's exceptions turn into an empty result; others pass through to the
        // caller.
        Log::passedOver(foldersLog(), QStringLiteral("reading a stored folder layout"));
        return std::nullopt;
    }
}

// --- Built-in layouts

QString Folder::photoWord() { return QStringLiteral("RAWs"); }

// Photo is plain and only its child RAW has the photos role, so photosPath() gives "Photo/RAW" and
// camerasPath() gives "Footage". Project has no role to derive its `when` from: settleWhen()
// without a map would turn its video into `always`.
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
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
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
    // These entries must be in capitals, because the name is upper-cased before an exact
    // comparison: "Lost.Dir" becomes "LOST.DIR" and is found.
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
        // A folder is tested before its children, so a parent wins over a match below it. The
        // pointer leads into the caller's own tree and holds only while that tree is unchanged.
        if (test(f)) return std::make_pair(path, &f);
        if (auto found = firstFolder(f.children, test, path)) return found;
    }
    return std::nullopt;
}

// The roles form a set without ranking: the first folder in tree order that has any of them is
// taken, whatever the order in the list.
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
    // Hands out a copy with its whole subtree, so the result does not depend on later changes to
    // the layout.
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
    // The classic layout has both "Photo/RAW" and "Footage", so this is false; without Footage it
    // is true, since neither a cameras nor a footage folder is left for the video.
    return !photosPath() || (!camerasPath() && !footagePath());
}
