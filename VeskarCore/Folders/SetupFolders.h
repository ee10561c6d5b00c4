#pragma once
#include "VeskarCore/Folders/DateStyle.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

// Reading the top of a working drive for the folder-setup wizard: the folders
// at one level, whether a remembered place still exists, and a first guess of
// how a level is organised. Read-only; nothing is remembered between calls.
// Every operation takes the drive's mount point and a path of folder names
// below it (empty for the top of the drive).
namespace SetupFolders {

// One folder at a level.
struct Entry {
    QString name;
    int64_t subfolders = 0;  // folders directly inside (hidden ones and links not counted)
    bool reserved = false;   // at the top only: a system, bin, backup or camera-card name
    const QString& id() const { return name; }
    bool operator==(const Entry&) const = default;
};

// The guess for one level.
struct Look {
    enum class Kind { empty, clients, years, noPattern };
    Kind kind = Kind::empty;
    int64_t folders = 0;
    QStringList examples;
    std::optional<QString> sample;  // a project folder name found below a grouping folder
    std::optional<NewShoot::DateStyle> date;
    bool nameFirst = false;
    QString separator = QStringLiteral(" ");
    bool named = true;
    bool operator==(const Look&) const = default;
};

// A folder name read as a dated project name.
struct Parsed {
    NewShoot::DateStyle style = NewShoot::DateStyle::ddmmyy;
    bool nameFirst = false;  // the date stands at the end
    QString separator = QStringLiteral(" ");
    bool named = false;
    bool operator==(const Parsed&) const = default;
};

std::vector<Entry> list(const QString& mount, const QStringList& path);
bool exists(const QString& mount, const QStringList& path);
// The longest leading part of the path reached from the mount down through
// real folders only (never through a link or a "..").
QStringList nearest(const QString& mount, const QStringList& path);
Look look(const QString& mount, const QStringList& path);

// The folders of one level in file-browser order: no hidden names, no links,
// and at the top of a drive none of the names the system keeps there.
QStringList folderNames(const QString& folder, bool atTop);
// A name that begins or ends with a date in one of the styles ddmmyy, iso,
// yymmdd, compact; none otherwise.
std::optional<Parsed> parse(const QString& name);

}  // namespace SetupFolders
