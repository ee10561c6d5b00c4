/*
 * Writes one section of the sheet as page elements that carry the section's group number. add()
 * fixes the order: the heading, the text boxes, the content its kind calls for, then the video
 * boxes. The helpers work out rectangles below the heading strip, ask the writer for media keys
 * and hand it the finished elements, which it keeps in the order of the calls. addBox() can also
 * be called by itself, for a box with a stacking value of its own.
 */
#include "WendleCore/Share/SharePageSections.h"

#include "WendleCore/Board/CallSheetRows.h"
#include "WendleCore/Board/Palette.h"
#include "WendleCore/Board/SectionText.h"
#include "WendleCore/Layout/BudgetMeasures.h"
#include "WendleCore/Layout/SectionTiles.h"
#include "WendleCore/Layout/ShotGrid.h"
#include "WendleCore/Share/SharePage.h"
#include "WendleCore/Share/SharePageWords.h"

#include <QLocale>
#include <QSizeF>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace wendle::SharePageSections {

namespace {

// The budget block's table stands this far inside its sides.
constexpr double kBudgetPadding = 16;

bool blankText(const QString& text) { return text.trimmed().isEmpty(); }

// A box's fill as colour text.
std::optional<QString> boxFill(const BoardSection& section, const QString& key) {
    return fillText(sectionFill(section, key));
}

// An element of the section at `r`, stacked 0 within it.
ShareElement sectionElement(ShareElement::Kind kind, const Rect& r, std::int64_t group) {
    return ShareElement(kind, r.minX(), r.minY(), r.w(), r.h(), 0, std::nullopt, std::nullopt, std::nullopt,
                        std::nullopt, std::nullopt, std::nullopt, std::nullopt, group);
}

// The frame without its heading strip: a frame 300 high leaves 266, starting 34 down. One lower
// than the strip gives height 0, not a negative one.
Rect contentOf(const Rect& frame) {
    return Rect(frame.minX(), frame.minY() + SharePage::kHeadingHeight, frame.w(),
                std::max(0.0, frame.h() - SharePage::kHeadingHeight));
}

// Blank text adds no element at all, so neither the label nor the fill of an empty box reaches the
// page.
void addTextBox(SharePageWriter& page, const Rect& r, std::int64_t group, double z, const QString& label,
                const QString& text, bool bullets, std::optional<QString> fill) {
    if (blankText(text)) return;
    ShareElement e = sectionElement(ShareElement::Kind::box, r, group);
    e.z = z;
    e.label = label;
    e.text = text.trimmed();
    if (bullets) {
        // A bullet a line, as the board draws them: blank lines take none.
        QStringList lines = e.text->split(QLatin1Char('\n'));
        // Only whole blank lines go; a kept line retains its own leading spaces, since the trim
        // above touches just the ends of the whole text.
        lines.removeIf([](const QString& line) { return blankText(line); });
        e.text = lines.join(QLatin1Char('\n'));
    }
    e.bullets = bullets;
    e.fill = std::move(fill);
    page.add(std::move(e));
}

void addCallSheet(SharePageWriter& page, const BoardSection& section, const Rect& frame, std::int64_t group,
                  const StudioSettings& settings) {
    std::vector<ShareRow> rows;
    for (const CallSheetRow& row : callSheetRows()) {
        // A row must pass three tests: the section has not removed it, the settings allow it (for
        // the shoot days), and its client text is not blank.
        if (callSheetRowRemoved(section, row.key)) continue;
        if (row.key == QLatin1String("days") && !settings.showShootDays) continue;
        const QString text = clientCallSheetText(section, row.key, settings.showTalentSizes).trimmed();
        if (!text.isEmpty()) rows.emplace_back(row.label, text);
    }
    // Without a row there is no table element, and the section shows its heading alone.
    if (rows.empty()) return;
    ShareElement e = sectionElement(ShareElement::Kind::callSheet, contentOf(frame), group);
    e.rows = std::move(rows);
    e.fill = boxFill(section, QStringLiteral("sheet"));
    page.add(std::move(e));
}

// The rows of the summary boxes the budget shows, as the block's top has them.
std::vector<ShareRow> budgetBoxRows(const Budget& budget, const QLocale& locale) {
    std::vector<ShareRow> rows;
    const double spent = budget.spent();
    // Strictly more than the total: spending exactly the budget still counts as left, with an
    // amount of zero. Without a total nothing is ever over.
    const bool over = budget.total && spent > *budget.total;
    for (const BudgetBox box : allBudgetBoxes) {
        if (!budget.shows(box)) continue;
        const QString title = SharePageWords::budgetBox(box, over);
        switch (box) {
        case BudgetBox::budget:
            if (budget.total) rows.emplace_back(title, budget.money(*budget.total, locale));
            break;
        case BudgetBox::spent: rows.emplace_back(title, budget.money(spent, locale)); break;
        case BudgetBox::left:
            // The title tells the direction, so the amount has no sign: a total of 1000 with 1200
            // spent gives "Over" 200, with 800 spent "Left" 200.
            if (budget.total) rows.emplace_back(title, budget.money(std::abs(*budget.total - spent), locale));
            break;
        }
    }
    return rows;
}

// The plain total line under the table, where the read-only block has one.
bool budgetTotalLine(const Budget& budget, std::size_t linesShown) {
    // With lines shown, the budget's own setting decides. Without them the total line appears
    // unless the summary already has both the Spent box and a budget total; Spent with no total
    // set therefore still gets the line.
    return linesShown > 0 ? budget.showTotalLine : !(budget.shows(BudgetBox::spent) && budget.total);
}

void addBudget(SharePageWriter& page, const BoardSection& section, const Rect& frame, std::int64_t group,
               const Board& sheet) {
    // Needs both the section's budget and the sheet's share choices; if either is absent, nothing
    // of the budget is written.
    if (!section.budget || !sheet.budgetShare) return;
    const Budget& budget = *section.budget;
    const BudgetShare& share = *sheet.budgetShare;
    const QLocale locale;
    // Lines that are not shared become an empty list, which also rules out the receipts below and
    // selects the no-lines rule of budgetTotalLine(). The sums are still asked of the budget
    // itself, not added up from this list.
    const std::vector<BudgetLine> lines = share.lines ? budget.filledLines() : std::vector<BudgetLine>();
    std::vector<ShareRow> rows = budgetBoxRows(budget, locale);
    // The first item column names the rows; without one the rows keep their amounts beside an
    // empty label.
    const std::optional<BudgetColumn> item = [&]() -> std::optional<BudgetColumn> {
        for (const BudgetColumn& c : budget.columns)
            if (c.kind == BudgetColumn::Kind::item) return c;
        return std::nullopt;
    }();
    // A line without an amount still takes a row, with its amount left empty.
    for (const BudgetLine& line : lines)
        rows.emplace_back(item ? line.value(*item).trimmed() : QString(),
                          line.amount ? budget.money(*line.amount, locale) : QString());
    if (budgetTotalLine(budget, lines.size()))
        rows.emplace_back(SharePageWords::totalLine(), budget.money(budget.spent(), locale));

    const Rect content = contentOf(frame);
    // The height is computed for this content width, so the table may end above or below the
    // bottom of the section's frame.
    ShareElement e = sectionElement(ShareElement::Kind::callSheet,
                                    Rect(content.minX(), content.minY(), content.w(),
                                         clientBudgetHeight(budget, share, content.w())),
                                    group);
    e.rows = std::move(rows);
    e.fill = boxFill(section, QStringLiteral("sheet"));
    page.add(std::move(e));

    if (!share.receipts) return;
    // Each photo receipt over its line's receipt cell.
    const std::vector<BudgetColumn> columns = shownBudgetColumns(budget, true, share);
    const double tableWidth = std::max(0.0, content.w() - 2 * kBudgetPadding);
    const std::map<QString, double> widths = budgetColumnWidths(columns, tableWidth);
    // Finds the left edge and width of the first receipt column by adding up the widths before it:
    // columns of 200, 100 and 80 with the receipt third give an edge of 300 and a width of 80.
    std::optional<double> cellX;
    double x = 0, cellW = 0;
    for (const BudgetColumn& c : columns) {
        // A column missing from the width map counts as 0 wide, so the ones after it do not move.
        const double w = widths.count(c.id) ? widths.at(c.id) : 0;
        if (c.kind == BudgetColumn::Kind::receipt && !cellX) {
            cellX = x;
            cellW = w;
        }
        x += w;
    }
    // With no receipt column shown there is no cell to place a photo in; the table itself is
    // already on the page.
    if (!cellX) return;
    const double top = content.minY() + budgetFirstRowTop(budget, true);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A skipped line still uses up its index, which keeps each photo level with its own line:
        // receipts on the first and third lines stand 0 and 2 row heights below the top.
        if (!lines[i].receipt || lines[i].receiptIsPDF()) continue;
        const std::optional<QString> key = page.picture(*lines[i].receipt);
        if (!key) continue;
        ShareElement receipt = sectionElement(
            ShareElement::Kind::picture,
            Rect(content.minX() + kBudgetPadding + *cellX, top + budgetRowHeight * double(i), cellW, budgetRowHeight), group);
        receipt.media = key;
        page.add(std::move(receipt));
    }
}

void addMosaic(SharePageWriter& page, const BoardSection& section, const Rect& frame, std::int64_t group) {
    const Rect content = contentOf(frame);
    const std::vector<QRectF> tiles = SectionTiles::frames(section, QSizeF(content.w(), content.h()));
    // Items and tiles pair up by index and the shorter list ends the loop. An item without a media
    // key leaves its tile empty instead of moving later pictures forward.
    for (std::size_t i = 0; i < section.items.size() && i < tiles.size(); ++i) {
        const std::optional<QString> key = page.picture(section.items[i]);
        if (!key) continue;
        const QRectF& t = tiles[i];
        ShareElement e = sectionElement(ShareElement::Kind::picture,
                                        Rect(content.minX() + t.x(), content.minY() + t.y(), t.width(), t.height()),
                                        group);
        e.media = key;
        if (const std::optional<QString>& caption = section.items[i].caption; caption && !blankText(*caption))
            e.label = caption->trimmed();
        page.add(std::move(e));
    }
}

void addShots(SharePageWriter& page, const Rect& frame, std::int64_t group, const Board& sheet) {
    const std::vector<ShotScene> scenes = ShotGrid::visibleScenes(sheet, true);
    std::vector<std::int64_t> counts;
    for (const ShotScene& scene : scenes) counts.push_back(std::int64_t(scene.shots.size()));
    const Rect content = contentOf(frame);
    // The grid gets the content height less the button row, held at 0 so that a low frame never
    // passes a negative height.
    const ShotGrid::Layout grid =
        ShotGrid::layout(counts, content.w(), std::max(0.0, content.h() - ShotGrid::kButtonRow));
    // Runs on across scenes, because the tiles are one flat list: after a scene of 2 shots, the
    // next scene starts at tile 2.
    std::size_t k = 0;
    for (const ShotScene& scene : scenes)
        for (const Shot& shot : scene.shots) {
            // Ends both loops, so shots beyond the last tile are left out.
            if (k >= grid.tiles.size()) return;
            const Rect tile = grid.tiles[k++].offset(content.minX(), content.minY());
            ShareElement e = sectionElement(ShareElement::Kind::card, tile, group);
            e.style = QString::fromLatin1(JsonKit::nameOf(freeKindNames, FreeKind::shot).data());
            e.label = shot.number;
            if (!blankText(shot.summary)) e.text = shot.summary.trimmed();
            if (shot.frame) e.media = page.picture(*shot.frame);
            page.add(std::move(e));
        }
}

// A brief section never placed by hand: the page has no text measures, so its
// boxes stand where the board would first put them.
void addUnplacedBrief(SharePageWriter& page, const BoardSection& section, const Rect& frame, std::int64_t group,
                      const Board& sheet) {
    const Rect content = contentOf(frame);
    const BoxFrames frames = boxFrames(section, sheet, content.w(), content.h());
    // A section without box keys counts as having none, and a key without a frame is passed over,
    // so only boxes with a place are written.
    for (const QString& key : boxKeys(section, sheet).value_or(std::vector<QString>())) {
        const auto at = frames.find(key);
        if (at == frames.end()) continue;
        addTextBox(page, at->second.offset(content.minX(), content.minY()), group, 0,
                   boxText(key, section.kind).label, sectionText(section, key),
                   key == QLatin1String("deliverables") || key == QLatin1String("wants"), boxFill(section, key));
    }
}

}  // namespace

std::optional<QString> fillText(const std::optional<QString>& key) {
    if (!key) return std::nullopt;
    // Tested before the palette lookup, since a bare card is passed on as its key and not as a hex
    // colour.
    if (*key == Palette::noCard) return Palette::noCard;
    const std::optional<Palette::Swatch> swatch = Palette::fill(key);
    if (!swatch) return std::nullopt;
    return swatch->hex;
}

void addBox(SharePageWriter& page, const PlacedBox& box, const BoardSection& section, const Board& sheet,
            std::int64_t group, double z) {
    if (isVideoBoxKey(box.key)) {
        const auto video = heroVideoOfBox(sheet, box.key);
        if (!video) return;  // the row of a board without videos shows nothing
        const std::optional<QString> key = page.video(video->first);
        // The writer refuses a video without a path or with an aspect that is not finite; no empty
        // video box is written for it.
        if (!key) return;
        ShareElement e = sectionElement(ShareElement::Kind::video, box.frame, group);
        e.z = z;
        e.media = key;
        page.add(std::move(e));
        return;
    }
    addTextBox(page, box.frame, group, z, boxText(box.key, section.kind).label, sectionText(section, box.key),
               box.key == QLatin1String("deliverables") || box.key == QLatin1String("wants"),
               boxFill(section, box.key));
}

void add(SharePageWriter& page, const BoardSection& section, const Rect& frame, std::int64_t group,
         const std::vector<PlacedBox>& boxes, const Board& sheet, const StudioSettings& settings) {
    ShareElement heading = sectionElement(ShareElement::Kind::heading,
                                          Rect(frame.minX(), frame.minY(), frame.w(), SharePage::kHeadingHeight), group);
    heading.label = section.title;
    // Counts all the section's items, including those that addMosaic() later leaves out for want
    // of a media key.
    if (isMosaic(section.kind)) heading.text = QString::number(section.items.size());
    page.add(std::move(heading));

    // Video boxes wait for the loop at the end: everything here is stacked at 0, so only the order
    // of adding puts them after the section's content.
    for (const PlacedBox& box : boxes)
        if (!isVideoBoxKey(box.key)) addBox(page, box, section, sheet, group, 0);
    // Only for a brief that holds no box placements.
    if (section.kind == SectionKind::brief && !section.boxes) addUnplacedBrief(page, section, frame, group, sheet);
    // A text panel is one box filling the content area, labelled with the section's title, which
    // the heading shows as well.
    if (isTextPanel(section.kind))
        addTextBox(page, contentOf(frame), group, 0, section.title, sectionText(section, QStringLiteral("body")), false,
                   boxFill(section, QStringLiteral("body")));

    switch (section.kind) {
    case SectionKind::logistics: addCallSheet(page, section, frame, group, settings); break;
    case SectionKind::budget: addBudget(page, section, frame, group, sheet); break;
    case SectionKind::shots: addShots(page, frame, group, sheet); break;
    default:
        if (isMosaic(section.kind)) addMosaic(page, section, frame, group);
        break;
    }

    for (const PlacedBox& box : boxes)
        if (isVideoBoxKey(box.key)) addBox(page, box, section, sheet, group, 0);
}

}  // namespace wendle::SharePageSections
