/*
 * Turns a section's facts into placed rows and measures the text in them. unplaced() picks the
 * shown rows and marks the active one, rowNaturalHeight() measures each at the sheet's width, and
 * place() hands the heights to FillRows to fill the sheet; naturalHeight() adds up the same
 * heights without placing. Measuring and painting have to agree: the item draws with the fonts,
 * wordsOption() and dayCells() from here, but steps through a day cell by itself, so a gap changed
 * here has to change there too.
 */
#include "WendleUI/CallSheet/CallSheetLayout.h"

#include "VeskarUI/Kit/LongWords.h"
#include "WendleCore/Board/Palette.h"
#include "WendleCore/Layout/FillRows.h"
#include "WendleCore/Production/ShootDays.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/WeekdayWarning.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace wendle::CallSheetLayout {

namespace {

const QString kDaysKey = QStringLiteral("days");
const QString kDayPieceBreak = QStringLiteral(" \u00B7 ");

// Other white space stays, unlike with QString::trimmed().
QString trimmedSpacesAndTabs(const QString& line) {
    qsizetype from = 0, to = line.size();
    while (from < to && (line[from] == QLatin1Char(' ') || line[from] == QLatin1Char('\t'))) ++from;
    while (to > from && (line[to - 1] == QLatin1Char(' ') || line[to - 1] == QLatin1Char('\t'))) --to;
    return line.mid(from, to - from);
}

// The words the value cell shows when the row is not typed in: their height.
double shownValueHeight(const Facts& facts, const PlacedRow& row, double width) {
    const QString trimmed = row.value.trimmed();
    // A typed row is measured with a line break added, which leaves an empty line under its words:
    // one line of text counts as two, so two line heights plus 3 of spacing. With nothing typed
    // yet the hint sets the height.
    if (row.typing) return textHeight(row.value.isEmpty() ? row.row->hint : row.value + QLatin1Char('\n'), valueFont(), width);
    if (trimmed.isEmpty()) return textHeight(row.row->hint, valueFont(), width);
    if (row.row->key != kDaysKey) return textHeight(trimmed, valueFont(), width);
    double bottom = 0;
    for (const DayCell& cell : dayCells(row.value, width, facts)) bottom = std::max(bottom, cell.rect.bottom());
    return bottom;
}

double rowNaturalHeight(const Facts& facts, const PlacedRow& row, double width) {
    const double label = 2 * inset + QFontMetricsF(labelFont()).height();
    // Has to equal the width of PlacedRow::wordsRect(), or text would wrap differently when drawn:
    // a sheet 600 wide leaves 600 - 132 - 0.5 - 28 = 439.5. The floor of 1 keeps the width
    // positive on very narrow sheets.
    const double wordsWidth = std::max(1.0, width - labelWidth - 0.5 - 2 * inset);
    return std::ceil(std::max(label, 2 * valueInset + shownValueHeight(facts, row, wordsWidth)));
}

std::vector<PlacedRow> unplaced(const Facts& facts) {
    std::vector<PlacedRow> placed;
    for (const CallSheetRow* row : shownRows(facts)) {
        PlacedRow p;
        p.row = row;
        p.value = value(facts, row->key);
        // The active box counts when both its section and its key match; a row is then either
        // picked or typed in, not both, and on a read-only sheet neither.
        if (!facts.readOnly && facts.active && facts.active->section == facts.section.id && facts.active->key == row->key) {
            p.picked = !facts.active->typing;
            p.typing = facts.active->typing;
        }
        placed.push_back(std::move(p));
    }
    return placed;
}

}  // namespace

QFont labelFont() { return planningFont(11, QFont::DemiBold, 0.4); }
QFont valueFont() { return planningFont(13.5); }
QFont dayFont() { return planningFont(15, QFont::Bold, -0.2); }
QFont dayDetailFont() { return planningFont(12.5); }

std::vector<const CallSheetRow*> rows(const BoardSection& section) {
    std::vector<const CallSheetRow*> left;
    for (const CallSheetRow& row : callSheetRows())
        if (!callSheetRowRemoved(section, row.key)) left.push_back(&row);
    return left;
}

std::vector<const CallSheetRow*> shownRows(const Facts& facts) {
    std::vector<const CallSheetRow*> shown = rows(facts.section);
    if (!facts.readOnly) return shown;
    std::erase_if(shown, [&](const CallSheetRow* row) {
        if (row->key == kDaysKey && !facts.showShootDays) return true;
        // Tests the text after value() has filtered it, so a row left with nothing but hidden
        // sizes goes too.
        return value(facts, row->key).trimmed().isEmpty();
    });
    return shown;
}

QString value(const Facts& facts, const QString& key) {
    return clientCallSheetText(facts.section, key, !facts.readOnly || facts.showTalentSizes);
}

std::vector<DayCell> dayCells(const QString& text, double width, const Facts& facts) {
    QStringList lines;
    for (const QString& piece : text.split(QLatin1Char('\n')))
        if (const QString line = trimmedSpacesAndTabs(piece); !line.isEmpty()) lines << line;
    // A number n of columns needs 130n + 20(n - 1), so one gap is added to the width before
    // dividing: 439.5 gives 459.5 / 150, so 3 columns, each (439.5 - 40) / 3 = 133.2 wide.
    const int columns = std::max(1, static_cast<int>(std::floor((width + dayGap) / (dayColumn + dayGap))));
    // Columns at least 130 wide where there is room for one; a narrower cell
    // has one column as wide as it is, the lines wrapping inside it.
    const double columnWidth = std::max(1.0, (width - dayGap * (columns - 1)) / columns);
    std::vector<DayCell> cells;
    double top = 0, rowBottom = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int column = static_cast<int>(i % columns);
        // A new row of cells starts under the tallest cell of the row above, not under the last
        // one.
        if (column == 0 && i > 0) top = rowBottom + dayRowGap;
        DayCell cell;
        QStringList pieces = lines[i].split(kDayPieceBreak);
        // The first piece is the title and the rest are joined again: "Wed 18 Nov · call 5:10 am ·
        // wrap 6 pm" gives "Wed 18 Nov" over "Call 5:10 am · wrap 6 pm".
        cell.title = pieces.takeFirst();
        cell.titleHeight = textHeight(cell.title, dayFont(), columnWidth, 0);
        double height = cell.titleHeight;
        if (!pieces.isEmpty()) {
            cell.detail = pieces.join(kDayPieceBreak);
            if (!cell.detail.isEmpty()) cell.detail[0] = cell.detail[0].toUpper();
            cell.detailHeight = textHeight(cell.detail, dayDetailFont(), columnWidth, 0);
            height += 1 + cell.detailHeight;
        }
        if (!facts.readOnly && facts.created) {
            cell.warning = ShootDays::weekdayMismatch(lines[i], *facts.created);
            // 1 + 2 is the gap of 3 the item leaves above the warning when painting.
            if (cell.warning) height += 1 + 2 + WeekdayWarning(*cell.warning).size(columnWidth).height();
        }
        cell.rect = QRectF(column * (columnWidth + dayGap), top, columnWidth, height);
        rowBottom = column == 0 ? cell.rect.bottom() : std::max(rowBottom, cell.rect.bottom());
        cells.push_back(std::move(cell));
    }
    return cells;
}

QTextOption wordsOption(const QString& paragraph) {
    QTextOption option;
    option.setWrapMode(longWordsWrapMode(paragraph));
    return option;
}

double textHeight(const QString& text, const QFont& font, double width, double spacing) {
    const QFontMetricsF metrics(font);
    int lines = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(wordsOption(paragraph));
        layout.beginLayout();
        int count = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            ++count;
        }
        layout.endLayout();
        lines += std::max(count, 1);
    }
    // Spacing goes between lines and not after the last: three lines of height 16 at spacing 3
    // take 48 + 6 = 54.
    return lines * metrics.height() + std::max(0, lines - 1) * spacing;
}

std::vector<PlacedRow> place(const Facts& facts, QSizeF size) {
    std::vector<PlacedRow> placed = unplaced(facts);
    std::vector<double> heights;
    for (const PlacedRow& row : placed) heights.push_back(rowNaturalHeight(facts, row, size.width()));
    const std::vector<FillRows::Slot> slotsOfRows = FillRows::place(heights, size.height());
    // Slots are matched to rows by index, so heights must keep the order of placed.
    for (std::size_t i = 0; i < placed.size(); ++i) placed[i].rect = QRectF(0, slotsOfRows[i].y, size.width(), slotsOfRows[i].height);
    return placed;
}

double naturalHeight(const Facts& facts, double width) {
    double total = 0;
    for (const PlacedRow& row : unplaced(facts)) total += rowNaturalHeight(facts, row, width);
    return total;
}

std::optional<QColor> labelTint(const BoardSection& section, const QColor& panel) {
    const std::optional<QString> fill =
        section.fills && section.fills->count(QStringLiteral("sheet")) ? std::optional(section.fills->at(QStringLiteral("sheet")))
                                                                        : std::nullopt;
    if (!fill) return panel;
    if (*fill == Palette::noCard) return std::nullopt;
    const std::optional<Palette::Swatch> swatch = Palette::fill(fill);
    const std::optional<Palette::Rgb> rgb = swatch ? Palette::rgb(swatch->hex) : std::nullopt;
    // Weighted lightness, with green counting most: 0, 0.8, 0 gives 0.57 and a faint black tint,
    // while 0.8, 0, 0.8 gives 0.23 and a faint white one. A fill with no known colour takes the
    // black tint.
    if (rgb && 0.2126 * rgb->r + 0.7152 * rgb->g + 0.0722 * rgb->b < 0.5) return QColor(255, 255, 255, 15);
    return QColor(0, 0, 0, 10);
}

}  // namespace wendle::CallSheetLayout
