/*
 * Hands out the fixed English wording as one function per text, so the views hold no sentences of
 * their own. Two of them, the saved card's subtitle and the delete question, are put together from
 * their arguments.
 */
#include "WendleUI/Layouts/LayoutWords.h"

#include "WendleCore/RelativeDate.h"

namespace wendle::LayoutWords {

// LayoutDiagram draws this in a box one line high and as wide as the diagram, so it has to stay
// short.
QString dropAnything() { return QStringLiteral("Drop anything"); }

QString layoutsLead() {
    return QStringLiteral("How a new board starts. Everything can be moved, added or removed after.");
}
QString yourLayouts() { return QStringLiteral("Your layouts"); }
// LayoutsView shows this or yourLayoutsHint() and takes an empty label to mean it was never
// filled, so neither text may be empty.
QString yourLayoutsEmpty() {
    return QStringLiteral(
        "Set a board up the way you like it, then choose Export \u203A Save as a layout. It shows here, ready for new boards.");
}
QString yourLayoutsHint() { return QStringLiteral("Boards you've saved as layouts. Right-click one to delete it."); }

QString savedSubtitle(const Date& created, std::size_t sections) {
    const QString count = QString::number(sections) + QStringLiteral(" sections");
    // A layout file's date that no real date can be is left out.
    if (!created.isReal()) return count;
    // The date leads and the count follows, so a subtitle without a date is simply the second
    // half.
    return QStringLiteral("Saved ") + abbreviatedDate(created) + QStringLiteral(" \u00B7 ") + count;
}
QString deleteLayout() { return QStringLiteral("Delete layout"); }
QString deleteTitle(const QString& name) {
    // The quotation marks are added here, around the name as it is passed. Plain joining leaves a
    // name containing "%1" as it is.
    return QStringLiteral("Delete the layout \u201C") + name + QStringLiteral("\u201D?");
}
QString deleteMessage() { return QStringLiteral("Boards already made from it aren't changed. This can't be undone."); }
// Shared by the delete question and the new-project sheet.
QString cancel() { return QStringLiteral("Cancel"); }

QString newProject() { return QStringLiteral("New project"); }
QString newProjectLead() {
    return QStringLiteral("Name the project and pick how the board starts. You can change both later.");
}
QString projectName() { return QStringLiteral("Project name"); }
QString namePlaceholder() { return QStringLiteral("e.g. Green Apple summer campaign"); }
QString layout() { return QStringLiteral("Layout"); }
// The new-project sheet shows this for any saved layout, where a built-in one has its own summary.
QString ownLayoutSummary() { return QStringLiteral("Your own layout: its sections where you put them, ready to fill in."); }
QString createProject() { return QStringLiteral("Create project"); }

QString saveAsLayout() { return QStringLiteral("Save as a layout"); }
QString saveAsLayoutMessage() {
    return QStringLiteral("New boards can start from it. It keeps the sections, where they sit and their sizes, and your "
                          "headings, notes, lists and columns. Pictures, videos, words and shots are left out.");
}
QString name() { return QStringLiteral("Name"); }
QString save() { return QStringLiteral("Save"); }
QString myLayout() { return QStringLiteral("My layout"); }

}  // namespace wendle::LayoutWords
