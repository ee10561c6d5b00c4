/*
 * Turns the catalog's enums and records into text and JSON and back. The stored words of an enum
 * stand in one table, used by its text functions and its JSON alike, so the two can't drift apart.
 * The database shares those words for a file's kind: upsertFile writes them and fileRecord parses
 * them. The drive and file records each have one field list, which serves both writing and
 * reading.
 */
#include "VeskarCore/Catalog/Records.h"

#include "Common/EnumText.h"
#include "Common/JsonRecord.h"

namespace {

constexpr auto roles = enumTexts<DriveRole>("role", {
    {DriveRole::card, u"card"},
    {DriveRole::working, u"working"},
    {DriveRole::backup, u"backup"},
    {DriveRole::ignore, u"ignore"},
    {DriveRole::unassigned, u"unassigned"},
});
// Checked while compiling: a case added to allCases but not to the table stops the build.
static_assert(roles.cases() == DriveRoles::allCases);

constexpr auto kinds = enumTexts<MediaKind>("kind", {
    {MediaKind::video, u"video"},
    {MediaKind::photo, u"photo"},
    {MediaKind::audio, u"audio"},
    {MediaKind::sidecar, u"sidecar"},
    {MediaKind::other, u"other"},
});
static_assert(kinds.cases() == MediaKinds::allCases);

constexpr auto media = enumTexts<MediumType>("medium", {
    {MediumType::ssd, u"ssd"},
    {MediumType::hdd, u"hdd"},
    {MediumType::unknown, u"unknown"},
});
static_assert(media.cases() == MediumTypes::allCases);

// The words the user reads for a medium.
constexpr auto mediumLabels = enumTexts<MediumType>("medium", {
    {MediumType::ssd, u"SSD"},
    {MediumType::hdd, u"HDD"},
    {MediumType::unknown, u"Drive"},
});

using JsonRecord::field;

constexpr auto driveFields = JsonRecord::fields(
    field("uuid", &DriveRecord::uuid), field("name", &DriveRecord::name), field("role", &DriveRecord::role),
    field("fileSystem", &DriveRecord::fileSystem), field("capacity", &DriveRecord::capacity),
    field("free", &DriveRecord::free), field("lastSeen", &DriveRecord::lastSeen),
    field("lastMount", &DriveRecord::lastMount), field("filesTotal", &DriveRecord::filesTotal),
    field("filesHashed", &DriveRecord::filesHashed), field("medium", &DriveRecord::medium),
    field("added", &DriveRecord::added), field("readAt", &DriveRecord::readAt));

// A member missing from this list is neither written to JSON nor read from it. The names in quotes
// are the JSON keys, so changing one cuts off JSON written before.
constexpr auto fileFields = JsonRecord::fields(
    field("drive", &FileRecord::drive), field("path", &FileRecord::path), field("size", &FileRecord::size),
    field("mtimeNs", &FileRecord::mtimeNs), field("kind", &FileRecord::kind), field("counts", &FileRecord::counts),
    field("reason", &FileRecord::reason), field("capture", &FileRecord::capture),
    field("camera", &FileRecord::camera), field("hash", &FileRecord::hash),
    field("hashedAt", &FileRecord::hashedAt), field("born", &FileRecord::born),
    field("ctimeNs", &FileRecord::ctimeNs));

}  // namespace

namespace DriveRoles {
QString text(DriveRole r) { return roles.text(r); }
std::optional<DriveRole> fromText(const QString& t) { return roles.fromText(t); }
}  // namespace DriveRoles

namespace MediaKinds {
QString text(MediaKind k) { return kinds.text(k); }
std::optional<MediaKind> fromText(const QString& t) { return kinds.fromText(t); }
}  // namespace MediaKinds

namespace MediumTypes {
QString rawValue(MediumType m) { return media.text(m); }
// For display only: unknown reads "Drive", a word that the table behind fromText does not hold.
QString label(MediumType m) { return mediumLabels.text(m); }
std::optional<MediumType> fromText(const QString& t) { return media.fromText(t); }
}  // namespace MediumTypes

void to_json(Json& j, DriveRole r) { j = roles.toJson(r); }
void from_json(const Json& j, DriveRole& r) { r = roles.fromJson(j); }
void to_json(Json& j, MediaKind k) { j = kinds.toJson(k); }
void from_json(const Json& j, MediaKind& k) { k = kinds.fromJson(j); }
void to_json(Json& j, MediumType m) { j = media.toJson(m); }
void from_json(const Json& j, MediumType& m) { m = media.fromJson(j); }

void to_json(Json& j, const DriveRecord& r) { JsonRecord::write(j, r, driveFields); }
// The whole record is replaced, so nothing that r held before remains.
void from_json(const Json& j, DriveRecord& r) { r = JsonRecord::read<DriveRecord>(j, driveFields); }
void to_json(Json& j, const FileRecord& r) { JsonRecord::write(j, r, fileFields); }
void from_json(const Json& j, FileRecord& r) { r = JsonRecord::read<FileRecord>(j, fileFields); }

// "DCIM/100/a.mov" has its last slash at 8, so the name is "a.mov" and folder gives "DCIM/100". A
// path without a slash is all name.
QString FileRecord::name() const {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? path : path.mid(slash + 1);
}

// Comes without the closing slash, the form filesUnder expects, since it adds its own. A path
// without a slash gives an empty string.
QString FileRecord::folder() const {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

