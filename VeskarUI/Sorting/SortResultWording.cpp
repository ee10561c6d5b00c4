/*
 * Words the result of a sort copy and of moving its originals to the Bin. The optional list of
 * outcomes drives most of it: no list means that no move has been reported, while a list, even an
 * empty one, means that one has. fileNote() and inBin() look up one file through outcomeOf();
 * statusText() counts the whole list.
 */
#include "VeskarUI/Sorting/SortResultWording.h"

#include <QStringList>

namespace SortResultWording {

namespace {
// Points into the caller's list, so the result lasts only as long as that list stays unchanged.
// Null means no list or no such name; of two outcomes with the same name the first is taken.
const Tidy::Outcome* outcomeOf(const std::optional<std::vector<Tidy::Outcome>>& binned, const QString& name) {
    if (!binned) return nullptr;
    for (const Tidy::Outcome& o : *binned)
        if (o.name == name) return &o;
    return nullptr;
}
}  // namespace

QString title(int copied) {
    if (copied == 0) return QStringLiteral("Nothing was copied");
    return QString::number(copied) + (copied == 1 ? QStringLiteral(" file") : QStringLiteral(" files")) +
           QStringLiteral(" copied and checked");
}

QString place(const QString& client, const QString& project, const QString& folder) {
    QStringList parts;
    // Empty parts are skipped, so a project without a client starts with its own name and not with
    // an arrow.
    for (const QString& p : {client, project, folder})
        if (!p.isEmpty()) parts << p;
    return parts.join(QStringLiteral(" › "));
}

QString moveLabel(int copied) {
    return copied == 1 ? QStringLiteral("Move original to Bin")
                       : QStringLiteral("Move %1 originals to Bin").arg(copied);
}

QString binWarning(const QString& driveName, int days) {
    // Zero and negative days share the wording for the shortest wait.
    const QString when = days <= 0  ? QStringLiteral("within an hour")
                         : days == 1 ? QStringLiteral("after 1 day")
                                     : QStringLiteral("after %1 days").arg(days);
    return QStringLiteral("Your Bin empties itself ") + when + QStringLiteral(". After that, the copy on ") + driveName +
           QStringLiteral(" will be the only one.");
}

// Any outcome other than binned counts as kept and carries its reason, with the flag set to true.
// A file without an outcome gets no note.
std::optional<FileNote> fileNote(const std::optional<std::vector<Tidy::Outcome>>& binned, const QString& name) {
    const Tidy::Outcome* o = outcomeOf(binned, name);
    if (!o) return std::nullopt;
    if (o->result.kind == Tidy::Result::Case::binned) return FileNote{QStringLiteral("· original in the Bin"), false};
    return FileNote{QStringLiteral("· original kept: ") + o->result.reason, true};
}

bool inBin(const std::optional<std::vector<Tidy::Outcome>>& binned, const QString& name) {
    const Tidy::Outcome* o = outcomeOf(binned, name);
    return o && o->result.kind == Tidy::Result::Case::binned;
}

// With three outcomes, two of them binned, the text says that 2 originals moved and can be put
// back, then that 1 was kept in the source. An empty list reads "Nothing was moved to the Bin."
QString statusText(const QString& source, const std::optional<std::vector<Tidy::Outcome>>& binned) {
    if (!binned) return QStringLiteral("The originals are still in ") + source + u'.';
    int moved = 0;
    for (const Tidy::Outcome& o : *binned)
        if (o.result.kind == Tidy::Result::Case::binned) ++moved;
    const int kept = static_cast<int>(binned->size()) - moved;
    QString out;
    if (moved > 0)
        out = QString::number(moved) + (moved == 1 ? QStringLiteral(" original") : QStringLiteral(" originals")) +
              QStringLiteral(" moved to the Bin. You can put ") + (moved == 1 ? QStringLiteral("it") : QStringLiteral("them")) +
              QStringLiteral(" back from there.");
    else
        out = QStringLiteral("Nothing was moved to the Bin.");
    // The leading space parts this from the sentence before it, which is there in both cases
    // above.
    if (kept > 0) out += QStringLiteral(" %1 kept in ").arg(kept) + source + u'.';
    return out;
}

QString binFailedText(const QString& source) {
    return QStringLiteral("Moving the originals to the Bin failed. Any not moved are still in ") + source + u'.';
}

}  // namespace SortResultWording
