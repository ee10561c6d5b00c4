#pragma once
#include <QString>
#include <map>
#include <vector>

// One line of the "what's new" list shown once after an update. The symbol is the
// name of the picture drawn beside it; the views map names to their icons.
struct UpdateNote {
    QString symbol;
    QString title;   // one line
    QString detail;  // one sentence

    bool operator==(const UpdateNote&) const = default;
};

namespace UpdateNotes {

using Table = std::map<QString, std::vector<UpdateNote>>;

// The note of a release that only fixes things; the notes window picks its smaller
// layout when this is the only note.
const UpdateNote& fixes();

// The notes that ship with the application, by version text, built once.
const Table& veskar();

// What to show after updating to `version`: its built-in notes, then the extra notes
// registered for it, at most three in all; empty when there is nothing to say.
// Versions are compared as exact texts ("1.2" is not "1.20").
std::vector<UpdateNote> notes(const QString& version, const Table& extra = {});

}  // namespace UpdateNotes
