#pragma once
#include <QString>

// One piece of a folder name as the set-up pages draw it: fixed text, or a
// slot for a part filled in per project (a client name, a year, a date).
struct NamePiece {
    QString text;
    bool slot = false;
    bool operator==(const NamePiece&) const = default;
};
