#pragma once
#include "Common/Json.h"
#include "VeskarCore/Folders/DateStyle.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class Catalog;
struct FolderTemplate;

namespace AddToShoot {

// A project on the drive: its client as shown, its folder name, and its path
// relative to the drive.
struct Shoot {
    QString client;
    QString name;
    QString path;
    bool operator==(const Shoot&) const = default;
};

// The day facts of one project: its first day ("yyyy-MM-dd"), and the day
// numbers recorded for it.
struct Days {
    std::optional<QString> first;
    std::map<QString, int64_t> known;
    bool operator==(const Days&) const = default;
};

Days days(const Shoot& shoot, Catalog& catalog, const QString& drive, const FolderTemplate& layout);

// The projects of one calendar day on a mounted drive: those whose names carry
// the day, undated ones the test says were shot that day, then the ones recorded
// as made that day.
std::vector<Shoot> shoots(const QString& mountPoint, const QString& day, NewShoot::DateStyle style,
                          const FolderTemplate& layout, const std::map<QString, QString>& recorded,
                          const std::function<bool(const QString&)>& shotThatDay = {});
// The same, with what the catalog knows of the drive.
std::vector<Shoot> sameDay(const QString& mountPoint, const QString& day, NewShoot::DateStyle style,
                           const FolderTemplate& layout, Catalog& catalog, const QString& drive);

void to_json(Json&, const Shoot&);
void from_json(const Json&, Shoot&);

}  // namespace AddToShoot

namespace ProjectDays {
// The day a project folder's name carries, as "yyyy-MM-dd".
std::optional<QString> dayOfFolder(const QString& folderName, NewShoot::DateStyle style);
// The day folder a card of the filing day goes into: none on the first day or
// when either day is unknown; the recorded number of a known day; else the next
// number after every one recorded or on disk (at least "Day 2").
std::optional<QString> folder(const std::optional<QString>& filingDay, const std::optional<QString>& firstDay,
                              const std::map<QString, int64_t>& known, int64_t highest);
}  // namespace ProjectDays
