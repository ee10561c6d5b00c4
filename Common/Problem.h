#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// A refusal or a plan problem: its kind (each module has a small enumeration of
// its own), what it is about (a path, a folder, a name or a drive, as the kind
// says; empty when nothing in particular) and the sentence the user reads.
// Callers decide on the kind and show the sentence as it stands; nothing ever
// needs to compare sentences.
template <class Kind>
struct Problem {
    Kind kind;
    QString subject;
    QString sentence;

    bool operator==(const Problem&) const = default;
};

// The sentences of a list of problems, in order.
template <class Kind>
QStringList sentences(const std::vector<Problem<Kind>>& problems) {
    QStringList out;
    out.reserve(static_cast<qsizetype>(problems.size()));
    for (const Problem<Kind>& p : problems) out << p.sentence;
    return out;
}

// Whether any problem of the list is of that kind.
template <class Kind>
bool hasKind(const std::vector<Problem<Kind>>& problems, Kind kind) {
    for (const Problem<Kind>& p : problems)
        if (p.kind == kind) return true;
    return false;
}
