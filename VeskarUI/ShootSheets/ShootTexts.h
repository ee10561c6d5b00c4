#pragma once
#include "Common/Date.h"
#include "VeskarCore/Media/CameraClock.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

struct FolderTemplate;

// Every sentence of the shoot sheets: the new-project form and its fields, the
// folder tree, the add-to-project and add-folders sheets, and the clash and
// result sheets around a copy. Names put into them are shown as they are.
namespace ShootTexts {

// Shared words.
inline const QString cancel = QStringLiteral("Cancel");
inline const QString folders = QStringLiteral("Folders");
inline const QString workingDrive = QStringLiteral("Working drive");
inline const QString openBoth = QStringLiteral("Open both in File Manager");
// N + " " + noun, with "s" unless N is 1.
QString count(int64_t n, const QString& noun);
// Folder path pieces (empty ones dropped) joined with " › ".
QString pathWords(const QString& path);
QString pathWords(const QStringList& pieces);
// The last piece of a path ("" for none).
QString lastPiece(const QString& path);
// The path without its last piece ("" for a single piece).
QString parentPath(const QString& path);

// The folder tree.
inline const QString alreadyThere = QStringLiteral("already there");
inline const QString isNew = QStringLiteral("new");
QString filesGoHere(int64_t n);

// The new-project form.
inline const QString newProject = QStringLiteral("New project");
inline const QString projectName = QStringLiteral("Project name");
inline const QString date = QStringLiteral("Date");
inline const QString moreThanOneDay = QStringLiteral("More than one day");
inline const QString eachDay = QStringLiteral("Each day's clips get their own folder: Day 1, Day 2…");
inline const QString typeToFind = QStringLiteral("Type to find a client, or a new name");
inline const QString typeProjectName = QStringLiteral("Type a project name to see its folders.");
// The card's files could not be read: no project is made from them.
inline const QString cardUnread = QStringLiteral(
    "Veskar couldn't read this card's files, so it can't make their project. Take the card out and put it back in "
    "to try again.");
inline const QString useCardDate = QStringLiteral("Use the card's date");
inline const QString takenFromCard = QStringLiteral("taken from the card");
inline const QString today = QStringLiteral("today");
inline const QString yesterday = QStringLiteral("yesterday");
inline const QString create = QStringLiteral("Create");
inline const QString firstCameraFolder = QStringLiteral("A Cam");
inline const QString onlyNeeded = QStringLiteral("Only the folders this card needs.");
inline const QString videoOnly = QStringLiteral("Video only, so no Photo folder.");
inline const QString photosOnly = QStringLiteral("Photos only, so just the photo folders.");
inline const QString offlinePreviewMount = QStringLiteral("/veskar-offline-preview");
QString nothingUntilPlugged(const QString& drive);
QString createsOn(const std::optional<QString>& drive, const FolderTemplate& layout, int year);
QString clientHeading(const std::optional<QString>& clientLabel);
// The heading over a client's existing projects: the client folder, when there
// is one, then the years the projects are of, the latest first.
QString projectsHeading(const std::optional<QString>& clientFolder, const std::vector<int>& years);
QString usesExisting(const QString& client);
QString newClient(const QString& client);
QString newProjectRow(const QString& name);
QString makesTopFolder(const QString& folder);
QString clockWarning(const CameraClock::Wrong& wrong);
// Which of the card's files the new project takes, and what stays for another.
QString takesFiles(int64_t files, const QString& day, int64_t restFiles, int64_t restDays, const QString& restDay);
QString camerasHeading(size_t cameras);
QString addInstead(const QString& project);
QString plugInToCreate(const QString& drive);
inline const QString pickOrType = QStringLiteral("Pick one to add this card to it, or type a new name");
// "today", "yesterday" or "d MMM" for a "yyyy-MM-dd" day; "" when it does not read.
QString dayLabel(const std::optional<QString>& day, const QDate& now);

// The clash and result sheets.
QString clashHeading(size_t clashes);
inline const QString clashExplained = QStringLiteral(
    "A file with the same name is already there, and it isn't the same file as the card's. Veskar never overwrites. "
    "Rename or move those yourself in the file manager, or copy just the others.");
// "A001.MP4  →  Acme › Launch › Footage"; a file there that looks like a copy
// cut short says so after it.
QString clashLine(const QString& name, const QString& folder, bool unfinished = false);
QString copyOthers(size_t items);
inline const QString copyStopped = QStringLiteral("Copy stopped");
inline const QString copyLeftOut = QStringLiteral("Copy finished, with files left out");
// Every file was copied, and there is something to know all the same.
inline const QString copyToKnow = QStringLiteral("Copy finished, with something to know");
inline const QString stillRed = QStringLiteral(
    "Files that weren't copied are still red on the card. Nothing that didn't finish has its real name.");
inline const QString ok = QStringLiteral("OK");

// The add-to-project sheet and its rows.
inline const QString addToProject = QStringLiteral("Add to project");
inline const QString noProjectForDay = QStringLiteral("No project folder for this day.");
inline const QString projectPicker = QStringLiteral("Project");
inline const QString readingCard = QStringLiteral("Reading the card…");
inline const QString emptyFoldersOnly =
    QStringLiteral("Empty folders only. Veskar never changes what's already in the project.");
inline const QString newProjectInstead = QStringLiteral("New project instead…");
inline const QString photosHeading = QStringLiteral("Photos on this card");
inline const QString photosByCamera = QStringLiteral("Photos on this card, by camera");
inline const QString arrow = QStringLiteral("→");
QString addTo(const QString& project);
QString newFolderEntry(const QString& name, bool existing);
QString reasonLine(const QString& reason, bool isNew, const QString& folder);
QString sameCamera(const QString& folder);
QString differentCamera(const QString& folder);
QString photosTo(const QString& destination);
QString straightInto(const QString& project);
QString inOwnDayFolder(const QString& dayFolder);
inline const QString noPhotoFolder = QStringLiteral("no photo folder in the setup");
inline const QString addsPhotoFolder = QStringLiteral("adds the Photo folder");
inline const QString besidePhotos = QStringLiteral("beside the photos already there");
QString createNames(const QStringList& names);
QString dayNote(const QString& shortDay, const QString& ordinal, const QString& word, const QString& dayFolder);

// The add-folders sheet.
QString addFoldersHeading(const QString& label, const QString& shoot);
QString addFoldersExplained(const QString& label, const QString& shoot);
QString emptyFoldersNote(size_t folders);
QString createLabel(const QString& label);

}  // namespace ShootTexts
