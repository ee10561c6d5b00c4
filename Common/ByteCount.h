#pragma once
#include <QLocale>
#include <QString>
#include <cstdint>

// Byte counts as the user reads them next to file sizes: decimal units
// (1 kB = 1,000 bytes), the figure followed by its unit.
namespace ByteCount {

// "0 bytes", "1 byte", "999 bytes", "12 kB", "1.5 MB", "1.23 GB", "2 TB".
// Bytes and kB are whole numbers, MB has one decimal, GB and larger two;
// trailing zeros after the decimal point are dropped, halves round up, and a
// figure that rounds to 1,000 moves to the next unit ("1 MB", not "1,000 kB").
// Digits and the decimal point follow the locale given.
QString fileStyle(int64_t bytes, const QLocale& locale = QLocale());

}  // namespace ByteCount
