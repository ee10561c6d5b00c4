#pragma once
#include "VeskarCore/Copy/SortDownloads.h"
#include "VeskarCore/Copy/VerifiedCopyRecords.h"

#include <QDateTime>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The sentences and choices of the sort window's picking side: the downloads
// column, the put column and the footer. Pure: everything they need comes in.
namespace SortPickWording {

// How long ago a download changed: "Just now", "12 min ago", "3 hr ago",
// "Yesterday", a short weekday, or day and short month. `now` carries the
// time zone the days are counted in; the weekday and month read in `locale`.
QString ageText(const QDateTime& modified, const QDateTime& now, const QLocale& locale);

// The downloads column's header: nothing beside the title for an empty list,
// "Select all" with no listed download ticked, else the count ticked.
struct TickHeader {
    bool listed = false;  // the list is not empty: a tick choice and the dot show
    int ticked = 0;       // listed downloads ticked (picks no longer listed don't count)
    QString countText() const;  // "2 ticked"
};
TickHeader tickHeader(const std::vector<SortDownloads::Download>& downloads, const QSet<QString>& picked);

// The line under the header, or nothing: the test mode without a folder, or an empty list.
std::optional<QString> listMessage(SortDownloads::Source source, bool hasFolder, bool empty);
// The window's first listing of the folder failed: nothing of it is known.
QString listFailedText(SortDownloads::Source source);

// What the put column shows.
enum class PutState {
    noDrive,   // no working drive plugged in
    drives,    // drives plugged in, none chosen
    projects,  // a drive chosen: its projects
};
PutState putState(int drivesPlugged, bool driveChosen);

// The projects the column offers without searching: the first three (all of
// them with fewer than four), the chosen one taking the third place when it is further down.
std::vector<SortDownloads::Shoot> projectShortlist(const std::vector<SortDownloads::Shoot>& shoots,
                                                   const std::optional<QString>& chosen);
// The projects whose path holds the search, trimmed and in any letter case.
std::vector<SortDownloads::Shoot> searchFilter(const std::vector<SortDownloads::Shoot>& shoots, const QString& search);
// A project row's title (the client, else the name) and second line.
QString projectTitle(const SortDownloads::Shoot& shoot);
QString projectTrail(const SortDownloads::Shoot& shoot);
QString noProjectsText(const std::optional<QString>& driveName);
QString lastUsedText(const std::optional<QString>& project);

// The footer's destination line before the folder name: "Work › Clients › Acme › ".
QString destinationTrail(const QString& driveName, const QString& projectPath);
QString clashSentence(const QStringList& names, const QString& folder);
QString copyLabel(int picked);
QString sideBySideTip(int picked);
QString progressLine(const VerifiedCopy::Progress& progress);
QString staysText(std::optional<SortDownloads::Source> source);

}  // namespace SortPickWording
