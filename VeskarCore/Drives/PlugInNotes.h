#pragma once
#include "Common/Date.h"

#include <QString>
#include <QStringList>
#include <optional>

class Catalog;

// A short dated log of what was plugged in and what Veskar decided about each
// volume, kept in the catalog setting "plugins.notes" (a JSON array of lines,
// oldest first, at most 200). Names and decisions only, nothing about files.
//
// add() reads, changes and writes the setting: callers make one call at a time
// (the application model, from its main thread).
namespace PlugInNotes {

inline constexpr int kLimit = 200;

struct CardLine {
    QString note;
    QString detail;
    bool operator==(const CardLine&) const = default;
};

// Reasons a card is not checked, embedded in log lines.
QString noIDWhy();
QString twinWhy();
// The same for a working or backup drive whose ID number another plugged-in
// drive shares (a cloned disk): it counts as not plugged in.
QString twinDriveWhy();
// How a copy to such a drive ends: "The copy stopped: " and the reason above.
QString twinDriveStopped();
// "The copy stopped: " and `reason`: how every stopped copy starts.
QString copyStopped(const QString& reason);
// What the card popover says when a card has no ID number, or shares its ID
// number with another card that is plugged in. The name does not change them.
CardLine noIDLine(const QString& name);
CardLine twinLine(const QString& name);
// What the lists of other drives say of a working or backup drive sharing its ID number.
CardLine twinDriveLine(const QString& name);

// One log line: date · name · what, and · why when there is one. The date is
// local time as "yyyy-MM-dd HH:mm:ss".
QString line(const QString& name, const QString& what, const std::optional<QString>& why, Date at);

// Appends a line, dropping the oldest past 200. Every failure is swallowed.
void add(const QString& name, const QString& what, const std::optional<QString>& why, Catalog& catalog,
         Date at = Date::now());
// The lines, oldest first; empty when the setting cannot be read.
QStringList all(Catalog& catalog);
// The log for people: a heading, then the lines or "(nothing yet)".
QString text(Catalog& catalog);

}  // namespace PlugInNotes
