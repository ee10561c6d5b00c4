/*
 * Holds the trash sheet's wording and works out, in itemTitle(), what a deleted thing is called
 * from the parts it carries.
 */
#include "WendleUI/Board/TrashWords.h"
#include "WendleModel/WendleWords.h"

#include <algorithm>

namespace wendle::TrashWords {

QString title() { return QStringLiteral("Trash"); }
QString keepNote(int days) { return QStringLiteral("Things you delete wait here for %1 days.").arg(days); }
QString empty() { return QStringLiteral("Nothing in the Trash."); }
QString emptyTrashButton() { return QStringLiteral("Empty Trash\u2026"); }
QString putBack() { return QStringLiteral("Put back"); }
QString deleted(const QString& since) { return QStringLiteral("Deleted ") + since; }

QString askTitle() { return QStringLiteral("Empty the Trash?"); }
QString askEmpty() { return QStringLiteral("Empty Trash"); }
QString askCancel() { return QStringLiteral("Cancel"); }
// A count of 1 reads "The 1 thing in it" and "brings it back"; 3 reads "The 3 things in it" and
// "brings them back".
QString askMessage(std::size_t count) {
    return QStringLiteral("The %1 thing%2 in it will be deleted for good when you quit. Until then, Undo (Ctrl+Z) "
                          "brings %3 back.")
        .arg(count)
        .arg(count == 1 ? QString() : QStringLiteral("s"))
        .arg(count == 1 ? QStringLiteral("it") : QStringLiteral("them"));
}

QString kindLabel(FreeKind kind) { return WendleWords::cardKindLabel(kind); }

QString itemTitle(const TrashItem& item, const Board& board) {
    if (item.picture) {
        const auto section = std::find_if(board.sections.begin(), board.sections.end(), [&](const BoardSection& s) {
            // An item without a section, or one whose section is no longer on the board, matches
            // nothing and is called just "Picture".
            return item.section && s.id == *item.section;
        });
        if (section == board.sections.end()) return QStringLiteral("Picture");
        return QStringLiteral("Picture from ") + section->title;
    }
    if (!item.card) return QStringLiteral("Item");
    const QString label = kindLabel(item.card->kind);
    // In order of preference: the first text that is more than white space names the card, and if
    // all are blank the kind stands alone.
    const QString texts[] = {item.shot ? item.shot->summary : QString(), item.card->title, item.card->text};
    for (const QString& text : texts) {
        if (text.trimmed().isEmpty()) continue;
        QString shown = text;
        // Line feeds become spaces, so "a" over "b" in a note reads "Note: a b". Leading and
        // trailing spaces are kept, since trimming serves only the test above.
        shown.replace(u'\n', u' ');
        return label + QStringLiteral(": ") + shown;
    }
    return label;
}

}  // namespace wendle::TrashWords
