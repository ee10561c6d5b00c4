#pragma once
#include "Common/Date.h"
#include "WendleCore/Board/CallSheetRows.h"
#include "WendleCore/Board/Section.h"
#include "WendleModel/ActiveBox.h"
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QTextOption>
#include <optional>
#include <vector>

namespace wendle {

// Where a logistics section's call sheet puts its rows, what each row shows
// and how tall it wants to be. Editable boards show every row not deleted;
// read-only ones leave out what a client should not see and the rows left
// blank by that.
namespace CallSheetLayout {

inline constexpr double labelWidth = 132;
inline constexpr double inset = 14;       // around the label, and left and right of the value
inline constexpr double valueInset = 12;  // above and below the value
inline constexpr double lineSpacing = 3;
inline constexpr double dayColumn = 130;
inline constexpr double dayGap = 20;
inline constexpr double dayRowGap = 10;

// The colours of the sheet's words and rules in one scheme, light or dark.
struct SheetInks {
    QColor ink, secondary, faint, hairline, panel;
    QColor pick;  // the outline of the picked row
    bool operator==(const SheetInks&) const = default;
};

// What the sheet is drawn from.
struct Facts {
    BoardSection section;
    bool readOnly = false;
    bool showShootDays = true;
    bool showTalentSizes = false;
    // The board's making date, for the weekday check; none when the board is gone.
    std::optional<Date> created;
    std::optional<ActiveBox> active;
};

// One day line of the "days" row: "Wed 18 Nov" over "Call 5:10 am", the
// weekday warning under them on editable boards.
struct DayCell {
    QString title;
    QString detail;  // empty when the line has one piece
    std::optional<QString> warning;
    double titleHeight = 0, detailHeight = 0;  // wrapped to the cell's width
    QRectF rect;  // from the value's top left
};

struct PlacedRow {
    const CallSheetRow* row = nullptr;
    QString value;  // the text the row shows
    bool picked = false;
    bool typing = false;
    QRectF rect;  // in the sheet
    QRectF labelRect() const { return {rect.left(), rect.top(), labelWidth, rect.height()}; }
    QRectF valueRect() const { return rect.adjusted(labelWidth + 0.5, 0, 0, 0); }
    // Where the value's words go, inside its cell.
    QRectF wordsRect() const { return valueRect().adjusted(inset, valueInset, -inset, -valueInset); }
};

QFont labelFont();
QFont valueFont();
QFont dayFont();
QFont dayDetailFont();

// The rows not deleted, in table order; keys the table does not have are ignored.
std::vector<const CallSheetRow*> rows(const BoardSection& section);
std::vector<const CallSheetRow*> shownRows(const Facts& facts);
// The row's text, sizes taken out of the talent for clients who may not see them.
QString value(const Facts& facts, const QString& key);
// The day lines of a "days" text laid out in columns at least 130 wide.
std::vector<DayCell> dayCells(const QString& text, double width, const Facts& facts);
// How a paragraph of a row's words wraps: as in the row's editor, a word
// wider than the cell (a pasted link) broken where it meets the cell's edge.
QTextOption wordsOption(const QString& paragraph);
// Height of text wrapped to a width, with the extra line spacing.
double textHeight(const QString& text, const QFont& font, double width, double spacing = lineSpacing);
// The rows placed in a sheet of this size: each its natural height and a share of the rest.
std::vector<PlacedRow> place(const Facts& facts, QSizeF size);
// The height the shown rows need together at this width.
double naturalHeight(const Facts& facts, double width);
// The label column's background for the card's fill; none for a bare card.
// `panel`: the window's panel fill, for a sheet without a fill of its own.
std::optional<QColor> labelTint(const BoardSection& section, const QColor& panel);

}  // namespace CallSheetLayout
}  // namespace wendle
