#pragma once
#include "Common/Date.h"
#include "VeskarCore/Folders/DateStyle.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

struct FolderTemplate;

// Sorting downloads: the recent files of the user's Downloads, Documents or
// Desktop folder with their kinds and the site they came from, and the
// projects of a working drive offered to receive them. Nothing here writes;
// every operation is a function of the folders, the file facts and the values
// passed in, and may run on any thread.
namespace SortDownloads {

// Lower-case extensions of downloads still in progress.
inline const QSet<QString>& unfinished() {
    static const QSet<QString> set{"crdownload", "download", "part", "partial", "opdownload", "tmp"};
    return set;
}

// ---- Where downloads are looked for (DownloadKinds.cpp) ----

enum class Source { downloads, documents, desktop };
inline constexpr std::array<Source, 3> allSources{Source::downloads, Source::documents, Source::desktop};
// "Downloads", "Documents", "Desktop": the folder's English name and the source's id.
QString id(Source source);
std::optional<Source> sourceFrom(const QString& id);
// Sorted files from this source may go to the Bin afterwards (Downloads only).
bool canBin(Source source);

// ---- Kinds of files (DownloadKinds.cpp) ----

enum class Kind { audio, video, image, lut, archive, font, template_, other };
inline constexpr std::array<Kind, 8> allKinds{Kind::audio,   Kind::video, Kind::image,     Kind::lut,
                                              Kind::archive, Kind::font,  Kind::template_, Kind::other};
// "audio", "video", … "template", "other".
QString rawValue(Kind kind);
// The name of the symbol that stands for the kind in the sort window.
QString symbol(Kind kind);
// Lower-case extension → kind; 48 entries, no extension twice.
const QHash<QString, Kind>& kindByExtension();
// The kind of a file name or path by its extension, letter case ignored.
Kind kind(const QString& nameOrPath);

// ---- Where a download came from (DownloadSites.cpp) ----

struct SiteDomain {
    QString domain;  // lower case
    QString site;    // the name the user sees
};
// 18 rows; no domain equals another or ends with "." and another.
const std::vector<SiteDomain>& siteDomains();
// The 16 site names of siteDomains.
const QSet<QString>& knownSites();
// The sites whose audio downloads are suggested for a project's Assets folder.
const QSet<QString>& audioSites();
// The site of a file's where-from addresses: the first host (of every address,
// in order) that is a table domain or lies under one names its site; else the
// first host's second-to-last label, capitalized; a one-label host as it is.
// Nothing when no address has a host.
std::optional<QString> site(const QStringList& whereFrom);

// ---- Recent files (RecentDownloads.cpp) ----

struct Download {
    QString path;   // folder + "/" + name
    QString name;
    int64_t size = 0;  // at least 1
    Date modified;
    Kind kind = Kind::other;
    std::optional<QString> site;
    bool suggested = false;  // audio from one of audioSites: ticked for sorting

    const QString& id() const { return path; }
    bool operator==(const Download&) const = default;
};

// Names of files in the folder still arriving, seen through their unfinished
// companions (song.mp3.crdownload gives song.mp3). Empty when the folder can't be read.
QSet<QString> inProgress(const QString& folder);
// The regular, non-empty, visible files of the folder modified at or after
// `now` less `days` days, unfinished ones and their companions left out, and
// files of kind other only with `everything`; newest first, files of the same
// time in listing order. Empty when the folder can't be read.
std::vector<Download> recent(const QString& folder, int days, bool everything, Date now);

// ---- Projects offered as destinations (ShootsOffered.cpp) ----

inline const QString assetsName = QStringLiteral("Assets");

struct Shoot {
    QString path;    // relative to the drive's top, no leading "/"
    QString client;  // the component at the layout's client level; empty without one
    QString name;    // the last component
    std::optional<Date> date;    // the date the name carries
    std::optional<Date> worked;  // when the project was last worked on

    const QString& id() const { return path; }
    // The later of date and worked; the distant past for each one missing.
    Date recent() const;
    // path + "/Assets" (the fixed word; the drive's own name is the model's).
    QString assets() const { return path + u'/' + assetsName; }
    bool operator==(const Shoot&) const = default;
};

// The projects of a drive, most recent first (ties by path, descending). With
// a mount point the drive's folders are walked along the layout; without one
// the catalogued folders (relative to the drive's top) are used. Never fails:
// an unreadable folder counts as empty.
std::vector<Shoot> shoots(const std::optional<QString>& mount, const QStringList& folders,
                          const FolderTemplate& layout, const std::map<QString, Date>& worked,
                          NewShoot::DateStyle style);
// The date a project folder's name carries in that style.
std::optional<Date> date(const QString& shootName, NewShoot::DateStyle style);

}  // namespace SortDownloads
