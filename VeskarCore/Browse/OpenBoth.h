#pragma once
#include "Common/Problem.h"
#include "VeskarCore/Media/Check1Result.h"
#include "VeskarCore/Checks/Check2Result.h"
#include "VeskarCore/Folders/FolderTemplate.h"

#include <QRectF>
#include <QString>
#include <QUrl>
#include <array>
#include <map>
#include <optional>
#include <vector>

// What two file-manager windows side by side should show: a card's files that are
// not yet safely copied beside the folder where they belong, a project beside its
// copy on a backup drive, or this year's projects beside a card. Planning only looks
// at the file system (which folders exist); it never writes.
namespace OpenBoth {

// The fall-back a plan took, told to the user; the subject is the drive or
// folder named.
enum class NoteKind {
    targetUnplugged,  // the drive the files belong on isn't plugged in; subject: its name
    folderMissing,    // the suggested folder isn't there yet, the one above it opened; subject: its name
    noSuggestion,     // no folder to suggest, the year's projects opened
    noCopyYet,        // the backup drive has no copy of the folder yet; subject: the drive's name
    noBackup,         // no backup drive plugged in
};
using Note = Problem<NoteKind>;

struct Plan {
    std::vector<QUrl> select;           // files to select; when present they decide the left window
    std::optional<QUrl> folder;         // the right window's folder
    std::optional<Note> note;           // a sentence for the user about a fall-back
    std::optional<QUrl> leftFolder;     // the left window's folder when nothing is selected
    bool operator==(const Plan&) const = default;
};

struct Window {
    QUrl folder;
    std::vector<QUrl> select;
    bool operator==(const Window&) const = default;
};

struct NearestFolder {
    QUrl url;    // a folder, as a directory URL
    bool exact = false;
    bool operator==(const NearestFolder&) const = default;
};

struct Windows {
    std::optional<Window> left;
    std::optional<QUrl> right;
    int leftOut = 0;  // files of the plan's selection the left window leaves out
    bool operator==(const Windows&) const = default;
};

struct Halves {
    std::array<int, 4> left;   // {left, top, right, bottom}, origin at the primary screen's top left
    std::array<int, 4> right;
    bool operator==(const Halves&) const = default;
};

// The file URL of a folder, ending in "/".
QUrl directoryURL(const QString& path);

// The deepest real folder reached from the mount down towards mount + path through
// real folders only (no link, no "." or ".." piece on the way); exact when it is
// mount + path itself.
NearestFolder nearestFolder(const QString& mount, const QString& path);

// A card's red files (of one group, or all) beside where they belong on the working
// drive: the group's suggested folder, else the projects' folder of the group's year.
// Without a working drive mount, only the selection and a note.
Plan forCard(const Check1Result& check, const QString& cardMount, const std::optional<QString>& targetMount,
             const std::optional<Check1Result::Group>& group, const FolderTemplate& layout);

// A project of the working drive beside its copy on a plugged-in backup drive
// (backup drive name to mount path).
Plan forProject(const Check2Result::Project& project, const QString& workingMount,
                const std::map<QString, QString>& backupMounts);

// While browsing: the folder of the year's projects on the left, the card's folder
// holding most of the given files (paths relative to the card) on the right.
Plan forBrowsing(const QString& workingMount, const FolderTemplate& layout, const std::optional<QString>& cardMount,
                 const QStringList& cardFiles, int year);

// The left window (the folder holding most of the selection) and the right folder.
Windows windows(const Plan& plan);

// The two halves of a visible screen area given with the origin at the bottom left of
// the primary screen, as bounds with the origin at its top left.
Halves halves(const QRectF& visible, double primaryHeight);

}  // namespace OpenBoth
