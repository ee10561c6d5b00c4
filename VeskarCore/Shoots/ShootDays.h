#pragma once
#include <QString>
#include <cstddef>
#include <map>

class Catalog;

// The day on which the application made each project of a drive: project path
// (relative to the drive) → day text ("yyyy-MM-dd"). Not to be confused with the
// day numbers of multi-day projects (ProjectDays, setting "shoots.days.").
namespace ShootDays {

// Catalog setting of one drive: this prefix + the drive UUID.
inline const QString settingPrefix = QStringLiteral("shoots.day.");
// The most projects one drive's record keeps.
inline constexpr std::size_t maxProjects = 500;

using Record = std::map<QString, QString>;

// The drive's record; empty when the setting is missing, unreadable or does not decode.
Record all(Catalog& catalog, const QString& drive);
// Sets the project's day. When the record then holds more than maxProjects
// projects, only the latest days are kept (ordered by day, then by path, both
// descending), even when that drops the project just recorded.
// Never throws: a failing catalog read or write leaves the setting as it was.
void record(const QString& shoot, const QString& day, Catalog& catalog, const QString& drive);

}  // namespace ShootDays
