#pragma once
#include "Common/Date.h"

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

// When each project of a drive was last worked on (a copy into it, a card
// added, opened beside the downloads): project path → the moment. Setting
// "shoots.worked." + drive UUID, a JSON object of seconds since 1970.
namespace ShootHistory {

inline const QString settingPrefix = QStringLiteral("shoots.worked.");
// The most projects one drive's record keeps.
inline constexpr std::size_t maxProjects = 200;

// Empty when the setting is missing, unreadable or does not decode.
std::map<QString, Date> worked(Catalog& catalog, const QString& drive);
// Records that the project was worked on at `at`; when the record then holds
// more than maxProjects projects, the latest ones stay. Never throws: a failing
// read leaves the setting as it was; an undecodable one is replaced.
void touch(const QString& shoot, Catalog& catalog, const QString& drive, Date at);

}  // namespace ShootHistory
