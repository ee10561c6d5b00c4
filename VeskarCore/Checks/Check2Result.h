#pragma once
#include "VeskarCore/Media/Check1Result.h"
#include "Common/Date.h"
#include "Common/Json.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// The backup check's answer for one working drive: the backup drives it could
// use, those not read yet, and for every project folder of the working drive
// whether all of its files are on a backup drive. Built once by the check and
// never changed afterwards. Its JSON form is deterministic for equal contents
// (lists sorted, the folder map keyed in order), so two results can be compared
// by their text.
struct Check2Result {
    // One project folder (a unit of the drive's folder layout) of the working drive.
    struct Project {
        // What the folder is in the drive's folder layout.
        enum class Kind { shoot, client, assets, year, other };

        QString path;  // relative to the working drive's root; empty for the top level
        QString name;  // last component of path; "(top level)" for the top level
        Kind kind = Kind::other;
        Status status = Status::red;
        int64_t files = 0;  // counted files belonging to this project
        int64_t size = 0;   // their bytes
        std::optional<Date> lastChanged;  // latest modification time among them
        // Backup drives are named as in `backups` (Check1::placeName).
        QStringList backedUpTo;           // backup drives holding every file, ascending
        QStringList partlyOn;             // backup drives holding at least one file, ascending
        // Backup drive name to the same folder there, for drives of partlyOn whose
        // catalog has a folder at this project's path.
        std::map<QString, QString> sameFolderOn;
        int64_t newFiles = 0;      // not backed up, path on no usable backup drive
        int64_t changedFiles = 0;  // not backed up, path on a backup drive with other content
        int64_t unconfirmed = 0;   // possibly backed up, a fingerprint to compare was missing
        std::optional<QString> why;  // absent when nothing is missing
        QStringList notBackedUp;   // paths of every file not backed up (unconfirmed included), ascending
        QStringList notConfirmed;  // paths of the unconfirmed files, ascending

        // A stand-in for a plain folder the check did not report: red, no files.
        static Project folder(const QString& path);

        bool operator==(const Project&) const = default;
    };

    // One backup drive the check could use.
    struct Backup {
        QString name;
        QString uuid;
        bool pluggedIn = false;
        Date lastSeen;
        int64_t filesTotal = 0;          // counted files in the catalog
        int64_t filesFingerprinted = 0;  // of those, with a fingerprint

        // Whole percent, truncated; 100 for a drive without files.
        int64_t percentFingerprinted() const;

        bool operator==(const Backup&) const = default;
    };

    QString working;      // the working drive's name
    QString workingUUID;
    bool workingPluggedIn = false;
    int64_t free = 0;     // the working drive's free bytes as catalogued
    Date checkedAt;
    std::vector<Backup> backups;  // usable backup drives, in the order checked
    QStringList unread;           // backup drives with no counted file yet, in file-browser order
    std::vector<Project> projects;  // ascending by path; empty when backups is

    // There was at least one backup drive to check against.
    bool ready() const { return !backups.empty(); }
    // Red projects.
    int redCount() const;
    // Red projects where something is really missing, not only waiting for a fingerprint.
    int missingCount() const;
    // Every project's files not backed up / not confirmed.
    QSet<QString> notBackedUp() const;
    QSet<QString> notConfirmed() const;
    // The projects at, inside or around the folder `under` (empty: the whole
    // drive) with something outstanding that is not fully on `backup`; never the
    // top level. toBackUp keeps those with something to copy, stillChecking those
    // whose outstanding files only wait for confirmation.
    std::vector<Project> toBackUp(const QString& under, const QString& backup) const;
    std::vector<Project> stillChecking(const QString& under, const QString& backup) const;
    // The check read the backup drive named `backup` (and no other of that
    // name), and it holds in full every project at, inside or around `under`
    // (the top level aside).
    bool allOn(const QString& under, const QString& backup) const;

    bool operator==(const Check2Result&) const = default;
};

namespace ProjectKinds {
inline constexpr std::array<Check2Result::Project::Kind, 5> allCases{
    Check2Result::Project::Kind::shoot, Check2Result::Project::Kind::client, Check2Result::Project::Kind::assets,
    Check2Result::Project::Kind::year, Check2Result::Project::Kind::other};
QString text(Check2Result::Project::Kind);
std::optional<Check2Result::Project::Kind> fromText(const QString&);
}  // namespace ProjectKinds

void to_json(Json&, Check2Result::Project::Kind);
void from_json(const Json&, Check2Result::Project::Kind&);
void to_json(Json&, const Check2Result::Project&);
void from_json(const Json&, Check2Result::Project&);
void to_json(Json&, const Check2Result::Backup&);
void from_json(const Json&, Check2Result::Backup&);
void to_json(Json&, const Check2Result&);
void from_json(const Json&, Check2Result&);
