#pragma once
#include "Common/Date.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// The status texts the offload area shows: every sentence about cards, drives and
// backups is built in this namespace, by side-effect-free functions.
//
// Wording rules every builder follows:
// - Counts are plain digits with a leading "-" when negative and no grouping
//   (`number`); the one grouped count says so (`grouped`).
// - A word is singular exactly when its count is 1; 0 takes the plural (`counted`).
// - Facts on one line are joined by `dot`, folder levels by `chevron`, a day range by
//   `enDash`, a lead-in ends with `emDash`; lists read "A, B and C" (`list`); lines are
//   joined by "\n". Ellipsis, quotation marks and dashes are the typographic characters
//   below; apostrophes are the plain "'".
// - All wording is English; dates, byte units and the grouped count follow the
//   user's locale (the default QLocale at the time of the call) and time zone.
namespace Summary {

inline const QString dot = QStringLiteral(" \u00B7 ");       // between facts on one line
inline const QString chevron = QStringLiteral(" \u203A ");   // between folder levels
inline const QString enDash = QStringLiteral(" \u2013 ");    // inside a day range
inline const QString emDash = QStringLiteral(" \u2014 ");    // after a lead-in
inline const QString ellipsis = QStringLiteral("\u2026");
inline const QString openQuote = QStringLiteral("\u201C");
inline const QString closeQuote = QStringLiteral("\u201D");

// Plain decimal digits, "-" when negative, never grouped.
QString number(int64_t n);
// The count grouped as the user's locale groups it (1,234 in English).
QString grouped(int64_t n);
// `singular` when n is 1, else `plural`.
QString plural(int64_t n, const QString& singular, const QString& plural);
// "<n> <word>": "1 file", "0 files". The plural is the singular + "s" when not given.
QString counted(int64_t n, const QString& singular);
QString counted(int64_t n, const QString& singular, const QString& plural);
// The text with its first character (code point) upper- or lower-cased, the rest unchanged.
QString upperFirst(const QString& text);
QString lowerFirst(const QString& text);

// The byte count with its unit in the file style: decimal units, "1.2 GB".
QString bytes(int64_t count);
// A rough duration: "under a minute", "about 5 min", "about 1 h", "about 1 h 1 min".
QString duration(double seconds);
// `duration` followed by " left".
QString left(double seconds);
// "as of " and the date as `dayAndDate` writes it: "as of Tue 3 Feb".
QString asOf(Date date);
// "", "A", "A and B", "A, B and C" (no comma before "and").
QString list(const QStringList& texts);
// Whole percent of the capacity in use, halves away from zero; 0 for a capacity of 0
// or less. A free figure above the capacity gives a negative percentage.
int64_t percentFull(int64_t free, int64_t capacity);
// The progress line of a fingerprint check: "12 of 340 · 1.2 GB of 5 GB · about 3 min left".
// The time left shows only from 256 MiB done and 10 seconds on, and not once all is done.
QString checkingProgress(int64_t done, int64_t total, int64_t bytesDone, int64_t bytesTotal, Date started,
                         Date now);
// "today", "yesterday" or the date in "3 Feb" form, by the user's calendar days.
QString dayWord(Date date, Date now);
// A day key ("yyyy-MM-dd") as "3 May" in the user's locale, or the key unchanged
// when it is not a day.
QString dayText(const QString& key);
// The span of the day keys, "3 – 5 May 2024", "28 Apr – 2 May 2024",
// "30 Dec 2023 – 2 Jan 2024", "3 May 2024" for one day, "" for none; always with
// the English month names. Keys that are not days are left out.
QString dayRange(const QStringList& keys);
// Up to three distinct days one by one ("3 May, 4 May and 5 May"), more as a range.
QString daysText(const QStringList& keys);

// The shared date formats, in the user's locale and time zone.
QString dayAndDate(Date date);  // "Tue 3 Feb"
QString timeOfDay(Date date);   // "14:05"
QString shortDate(Date date);   // "3 Feb"

// A day key read as a calendar day; absent when the text is not a day key.
std::optional<QDate> readDayKey(const QString& key);

}  // namespace Summary
