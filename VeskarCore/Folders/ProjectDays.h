#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

class Catalog;

// Day folders of multi-day projects ("Day 2", "Day 3", ...) and the record, per
// drive, of which day number each calendar day ("yyyy-MM-dd") of a project got.
namespace ProjectDays {

// Day text → day number, for one project.
using Days = std::map<QString, int64_t>;
// Project path → its days, for one drive.
using Record = std::map<QString, Days>;

// The most projects one drive's record keeps.
inline constexpr std::size_t maxProjects = 500;

// "Day " + number.
QString name(int64_t number);
// The number of a day folder name: "Day " and 1...999 written exactly; else none.
std::optional<int64_t> number(const QString& folderName);
// "first" ... "tenth"; any other number "day " + number.
QString ordinal(int64_t number);

// The record as stored: a JSON object of objects of whole numbers. A missing or
// undecodable text gives an empty record.
Record decode(const std::optional<QString>& text);
QString encode(const Record& record);
// Sets record[shoot][day] = number, then keeps the `maxProjects` projects with the
// latest recorded days.
void put(Record& record, const QString& shoot, const QString& day, int64_t number);

// The drive's record (setting "shoots.days." + drive UUID); empty when it is
// missing, unreadable or the catalog fails.
Record all(Catalog& catalog, const QString& drive);
// One project's days from it.
Days known(Catalog& catalog, const QString& drive, const QString& shoot);
// Records the number of a project's day, read and written in one transaction
// (two records at once never lose one). Never throws: a catalog failure while
// reading leaves the record alone, failures while writing are swallowed.
// `onRead`, when given, is called inside the transaction once the record is
// read and before it is written: tests hold a writer there.
void record(const QString& shoot, const QString& day, int64_t number, Catalog& catalog, const QString& drive,
            const std::function<void()>& onRead = {});

}  // namespace ProjectDays
