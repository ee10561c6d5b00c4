#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <ostream>

// How every test program shows Qt texts: in failure messages (PrintTo, which
// GoogleTest finds for values it prints) and after `<<` in a message of one's
// own. Defined here once, so no two test files of one program print the same
// type differently.
inline std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.toStdString(); }
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i) *os << (i ? ", \"" : "\"") << list[i].toStdString() << '"';
    *os << '}';
}
inline void PrintTo(const std::optional<QString>& s, std::ostream* os) {
    if (s) PrintTo(*s, os);
    else *os << "(nullopt)";
}
