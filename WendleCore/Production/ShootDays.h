#pragma once
#include "Common/Date.h"

#include <QString>
#include <QTimeZone>
#include <QUuid>
#include <optional>
#include <vector>

namespace wendle {

struct Board;

// Shoot days read from free text: a date in one of several written forms, a
// call time and a note ("Tue 3 March — Studio A, call 7am"). The calendar is a
// time zone: a day starts at midnight in it. Pure functions, safe on any thread.
namespace ShootDays {

struct Day {
    Date date;  // the start of the day in the calendar's zone
    std::optional<QString> call;
    QString note;
    bool operator==(const Day&) const = default;
};

struct Entry {
    QUuid board;
    QString title;
    Date date;
    std::optional<QString> call;
    QString note;

    // Board id, "-", seconds since 1970 (shortest exact form, ".0" on whole
    // numbers), "-", the call time.
    QString id() const;
    bool operator==(const Entry&) const = default;
};

// One day per line that names one, in line order.
std::vector<Day> parse(const QString& text, Date reference, const QTimeZone& calendar = QTimeZone::systemTimeZone());
// The day one line names. A date without a year goes in the first of the
// reference's year before, its year and the year after that is not more than
// 14 days before the reference; a day that does not exist gives nothing.
std::optional<Day> parseLine(const QString& line, Date reference,
                             const QTimeZone& calendar = QTimeZone::systemTimeZone());
// "3 Mar is a Monday, not a Tuesday" when the line writes a weekday its date
// does not fall on.
std::optional<QString> weekdayMismatch(const QString& line, Date reference,
                                       const QTimeZone& calendar = QTimeZone::systemTimeZone());
// Every board's days: its logistics "days" lines, then its scenes' days (a
// date already listed for the board adds nothing); sorted by date, then title.
std::vector<Entry> entries(const std::vector<Board>& boards, const QTimeZone& calendar = QTimeZone::systemTimeZone());

}  // namespace ShootDays
}  // namespace wendle
