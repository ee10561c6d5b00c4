#pragma once
#include "Common/Date.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Folders/DateStyle.h"
#include "VeskarCore/Files/WorkContext.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// Reading the folders already on a working drive to find its project folders
// (folders whose name begins with a date and that hold photos, video or audio)
// and learning the drive's folder layout from them. Never writes.
namespace FolderScan {

// A progress report of a running scan.
struct Progress {
    int64_t folders = 0;  // folders visited so far, the top included
    QString reading;      // the top-level folder being walked; "" at the top and at the end
    int64_t shoots = 0;
    int64_t clients = 0;
    QStringList years;
    QStringList recent;  // paths of up to 4 found project folders, newest first
    bool operator==(const Progress&) const = default;
};

// One project folder found on the drive.
struct Shoot {
    QString path;  // relative to the drive's top
    Date date;     // read from the name; the modification time for an undated folder
    NewShoot::DateStyle style = NewShoot::DateStyle::ddmmyy;
    bool hasName = false;
    QStringList children;  // direct subfolders
    bool dated = true;
    bool operator==(const Shoot&) const = default;
};

struct Result {
    std::vector<Shoot> shoots;
    QStringList years;
    int64_t clients = 0;
    std::optional<FolderTemplate> template_;
    int64_t matching = 0;
    std::optional<QString> mismatch;
    bool usePresets = false;
    std::optional<QString> exampleClient;
    std::optional<QString> exampleShootName;
    int64_t folders = 0;
    QStringList cameras;
    bool unreadable = false;

    int64_t total() const { return static_cast<int64_t>(shoots.size()); }
    bool operator==(const Result&) const = default;
};

// Folder names never visited at the top of a drive (compared exactly).
const QSet<QString>& reservedTopNames();

// Learns a layout from the project folders found; pure, never fails.
Result learn(const std::vector<Shoot>& shoots, Date now);
// Whether a project folder fits a layout: its levels, and subfolders that the
// layout makes at the top of a project or that look like camera folders.
bool follows(const Shoot& shoot, const FolderTemplate& layout);
// Whether a subfolder name looks like a camera's own folder (A Cam, DJI_0001, FX3 B, ...).
bool looksLikeCameraFolder(const QString& name);

// Walks the drive at `mount` (absolute, no trailing "/") for project folders down
// to `maxDepth` levels, learns its layout and tallies its camera folder names.
// `progress` is called on this thread at the start and at most every 0.1 s, and
// always once at the end.
// `work`: its progress counts the folders visited (the total is not known),
// naming each; a stop request ends the walk at the next folder and the result
// is learnt from what was found by then (with one last report).
// Throws ReadOnlyFile::ReadError::cannotOpen(mount, errno) when the drive left
// while it was read (its mount point no longer the volume it began on, or its
// top gone: ENOENT, EIO, ENODEV): what was read by then is not its layout.
Result scan(const QString& mount, int maxDepth, Date now, const std::function<void(const Progress&)>& progress,
            const WorkContext& work = {});

// The date a folder name begins with, whatever follows it ("2024-05-01Wedding"
// included), read strictly in one of the date styles, the scan's four first and
// then "MM.dd.yy" and "dd-MM-yy"; none when it begins with none. (The scan's own
// dated names need a space, an underscore or the end after the date.)
std::optional<Date> leadingDate(const QString& name);

}  // namespace FolderScan
