#pragma once
#include "VeskarCore/Copy/SortDownloads.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

// Everything the open sort window shows while the user picks: the listed
// downloads and the ticks, the destination drive and project, the clash
// question and why a copy didn't start. The model holds at most one (one sort
// window); nothing while the window is closed.
struct SortState {
    SortDownloads::Source source = SortDownloads::Source::downloads;
    std::vector<SortDownloads::Download> downloads;  // as the last reload listed them
    QSet<QString> picked;                            // full paths of the ticked downloads
    bool everything = false;                         // every kind listed, other included
    std::optional<QString> drive;                    // the destination working drive's uuid
    std::optional<QString> shoot;                    // the destination project's path on that drive
    bool browsing = false;                           // the full project list is open
    QString search;                                  // typed in "Search projects"
    std::optional<QStringList> clashes;              // names already in the Assets folder, awaiting an answer
    std::optional<QString> problem;                  // why the copy can't go ahead

    // The folder the last reload listed, looked up with it off the model's
    // thread; none in the test scope without a test home (and before the first
    // reload has landed).
    std::optional<QString> folder;
    // The source and the kinds `downloads` and `folder` were listed with: the
    // choice above as the last reload that landed had it. While a reload runs
    // the choice may be ahead of them; one that fails takes the choice back to
    // them, so a copy always names the folder its files come from.
    SortDownloads::Source listedSource = SortDownloads::Source::downloads;
    bool listedEverything = false;
    // What the last reload read off the model's thread for the drive above: the
    // projects it offers (most recent first), the name of its Assets folders, and
    // whether the chosen project already has its Assets folder.
    std::vector<SortDownloads::Shoot> shoots;
    QString assetsName = SortDownloads::assetsName;
    bool assetsExists = false;
    // For each working drive plugged in at the last reload (its uuid), the
    // folder holding the project last worked on there: the drive list's
    // "Last used for" line. A drive with no worked project has none.
    std::map<QString, QString> lastUsed;
    // A reload is under way; its result replaces the fields it reads.
    bool loading = false;
    // A reload has landed since the window opened: the list and its folder are known.
    bool listed = false;
    // `shoots` are the projects read for `drive`: not so from choosing another
    // drive until a reload has read its projects.
    bool shootsRead = false;

    bool operator==(const SortState&) const = default;
};
