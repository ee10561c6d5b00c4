/*
 * Answers questions about a finished backup check and turns it into JSON and back. The counts and
 * path sets are worked out from the project list on each call, so nothing here has to be kept in
 * step with it. toBackUp and stillChecking share one filter, outstanding, and then split its
 * projects by comparing the lengths of two lists, which relies on notConfirmed being a part of
 * notBackedUp. The JSON functions are driven by field tables, one for each struct.
 */
#include "VeskarCore/Checks/Check2Result.h"

#include "Common/EnumText.h"
#include "Common/JsonRecord.h"
#include "VeskarCore/Shoots/ShootJson.h"

#include <algorithm>

using Kind = Check2Result::Project::Kind;

namespace ProjectKinds {
namespace {
constexpr auto kinds = enumTexts<Kind>("project kind", {
    {Kind::shoot, u"shoot"},
    {Kind::client, u"client"},
    {Kind::assets, u"assets"},
    {Kind::year, u"year"},
    {Kind::other, u"other"},
});
// The table must list the same kinds in the same order as allCases, so a kind added to only one of
// them stops the build.
static_assert(kinds.cases() == allCases);
}  // namespace

QString text(Kind k) { return kinds.text(k); }
std::optional<Kind> fromText(const QString& t) { return kinds.fromText(t); }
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
    // Multiplied before dividing, as the integer quotient alone would be 0 for a partly read
    // drive: 2 of 3 files gives 200 / 3 = 66.
    return filesFingerprinted * 100 / filesTotal;
}

int Check2Result::redCount() const {
    return static_cast<int>(
        std::count_if(projects.begin(), projects.end(), [](const Project& p) { return p.status == Status::red; }));
}

int Check2Result::missingCount() const {
    return static_cast<int>(std::count_if(projects.begin(), projects.end(), [](const Project& p) {
        // The unconfirmed paths are also in notBackedUp, so a shorter notConfirmed means something
        // is really missing: 5 not backed up with 3 unconfirmed leaves 2 to copy, while 5 and 5
        // only wait for fingerprints.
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

// The project lies at, inside or around the folder `under` (empty: the whole drive).
bool nearFolder(const Check2Result::Project& p, const QString& under) {
    // The added slash keeps the match to whole folder names: "2024/Ana" is inside "2024", but
    // "2024b" is not near it. Both sides are tested, so a project that contains `under` counts as
    // well.
    return under.isEmpty() || p.path == under || p.path.startsWith(under + QLatin1Char('/')) ||
           under.startsWith(p.path + QLatin1Char('/'));
}

// The projects at, inside or around `under` with something outstanding that the
// backup drive does not hold in full; never the top level.
std::vector<Check2Result::Project> outstanding(const std::vector<Check2Result::Project>& projects,
                                               const QString& under, const QString& backup) {
    std::vector<Check2Result::Project> out;
    for (const auto& p : projects) {
        // A project already complete on `backup` is dropped even if its lists are not empty, and
        // one complete only on another drive is kept when it has paths outstanding.
        if (!nearFolder(p, under) || p.notBackedUp.isEmpty() || p.backedUpTo.contains(backup) || p.path.isEmpty())
            continue;
        out.push_back(p);
    }
    return out;
}

}  // namespace

std::vector<Check2Result::Project> Check2Result::toBackUp(const QString& under, const QString& backup) const {
    auto out = outstanding(projects, under, backup);
    // Keeps a project with at least one file known to be missing, even when others in it still
    // wait for a fingerprint.
    std::erase_if(out, [](const Project& p) { return p.notConfirmed.size() >= p.notBackedUp.size(); });
    return out;
}

std::vector<Check2Result::Project> Check2Result::stillChecking(const QString& under, const QString& backup) const {
    auto out = outstanding(projects, under, backup);
    // Equal lengths mean that every outstanding file is unconfirmed. With notConfirmed a part of
    // notBackedUp, this is the exact complement of toBackUp, so a project is never in both lists.
    std::erase_if(out, [](const Project& p) { return p.notConfirmed.size() != p.notBackedUp.size(); });
    return out;
}

bool Check2Result::allOn(const QString& under, const QString& backup) const {
    // The projects name the drives that hold them: with another backup drive of
    // the same name, what they say may be true of that other drive only.
    if (std::count_if(backups.begin(), backups.end(), [&](const Backup& b) { return b.name == backup; }) != 1)
        return false;
    // True as well when no project lies near `under`; the count above has then still made sure
    // that the drive was read.
    return std::all_of(projects.begin(), projects.end(), [&](const Project& p) {
        return p.path.isEmpty() || !nearFolder(p, under) || p.backedUpTo.contains(backup);
    });
}

// JSON

void to_json(Json& j, Kind k) { j = ProjectKinds::kinds.toJson(k); }
void from_json(const Json& j, Kind& k) { k = ProjectKinds::kinds.fromJson(j); }

namespace {
using JsonRecord::field;
using Project = Check2Result::Project;
using Backup = Check2Result::Backup;

// Writing and reading both go through this table. A member added to Project but not here would be
// lost in a round trip, and the defaulted comparison could then tell the copy from the original.
constexpr auto projectFields = JsonRecord::fields(
    field("path", &Project::path), field("name", &Project::name), field("kind", &Project::kind),
    field("status", &Project::status), field("files", &Project::files), field("size", &Project::size),
    field("lastChanged", &Project::lastChanged), field("backedUpTo", &Project::backedUpTo),
    field("partlyOn", &Project::partlyOn),
    field("sameFolderOn", &Project::sameFolderOn, &ShootJson::textMap, &ShootJson::readTextMap),
    field("newFiles", &Project::newFiles), field("changedFiles", &Project::changedFiles),
    field("unconfirmed", &Project::unconfirmed), field("why", &Project::why),
    field("notBackedUp", &Project::notBackedUp), field("notConfirmed", &Project::notConfirmed));

constexpr auto backupFields = JsonRecord::fields(
    field("name", &Backup::name), field("uuid", &Backup::uuid), field("pluggedIn", &Backup::pluggedIn),
    field("lastSeen", &Backup::lastSeen), field("filesTotal", &Backup::filesTotal),
    field("filesFingerprinted", &Backup::filesFingerprinted));

// The nested lists are written through the Backup and Project functions below. Values worked out
// by methods, such as the counts, are not stored.
constexpr auto resultFields = JsonRecord::fields(
    field("working", &Check2Result::working), field("workingUUID", &Check2Result::workingUUID),
    field("workingPluggedIn", &Check2Result::workingPluggedIn), field("free", &Check2Result::free),
    field("checkedAt", &Check2Result::checkedAt), field("backups", &Check2Result::backups),
    field("unread", &Check2Result::unread), field("projects", &Check2Result::projects));
}  // namespace

void to_json(Json& j, const Project& p) { JsonRecord::write(j, p, projectFields); }
// The record is read into a new object and then assigned, so a read that throws leaves `p` as it
// was.
void from_json(const Json& j, Project& p) { p = JsonRecord::read<Project>(j, projectFields); }
void to_json(Json& j, const Backup& b) { JsonRecord::write(j, b, backupFields); }
void from_json(const Json& j, Backup& b) { b = JsonRecord::read<Backup>(j, backupFields); }
void to_json(Json& j, const Check2Result& r) { JsonRecord::write(j, r, resultFields); }
void from_json(const Json& j, Check2Result& r) { r = JsonRecord::read<Check2Result>(j, resultFields); }
