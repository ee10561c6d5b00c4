/*
 * Shows a section's budget as one block on the board: who sees it, the boxes, the bar, the table
 * of costs and the group totals. follow() finds or makes the block, and show() stores the new
 * state, works out the summary, heights and texts from it, then brings the child items (total
 * field, rows, add button, bar help) into line. layout() gives the tops of the parts to both
 * placing and drawing, so the two agree. paint() draws what lies above and below the rows through
 * two kept pictures and draws the rows itself in between. Edits go out through budgets_, and the
 * block changes when show() is called again.
 */
#include "WendleUI/Budget/BudgetItem.h"

#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "WendleCore/Board/Palette.h"
#include "WendleCore/Layout/BudgetMeasures.h"
#include "WendleModel/Budgets/BoardBudgets.h"
#include "WendleUI/Budget/BudgetAddCostButton.h"
#include "WendleUI/Budget/BudgetCustomiseButton.h"
#include "WendleUI/Budget/BudgetWords.h"
#include "WendleUI/Budget/MoneyFieldItem.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QFontMetricsF>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QStyleOptionGraphicsItem>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace wendle {

namespace {
// Heights of the parts. layout() stacks them and paintParts() tests them against the view, so both
// must use the same ones.
constexpr double kTopRow = 30, kBoxes = 70, kBar = 8, kGroups = 44, kHeader = 26;
constexpr double kBoxGap = 10;

// Gives nothing both when the section has no fills and when none is stored under "sheet".
std::optional<QString> sheetFill(const BoardSection& section) {
    if (!section.fills) return std::nullopt;
    const auto found = section.fills->find(QStringLiteral("sheet"));
    return found == section.fills->end() ? std::nullopt : std::optional<QString>(found->second);
}

// A box's value at 22 points, smaller down to 0.6 of that while it would not
// fit the room the box has for it.
QFont boxValueFont(const QString& text, double room) {
    // 22 * 0.6 is 13.2, rounded to 13, so sizes 22 down to 13 are tried. 13 is returned even when
    // the text is still too wide, which also ends the loop; paintBoxes() then cuts the text short.
    for (int size = 22;; --size) {
        QFont font = planningFont(size, QFont::DemiBold);
        if (size <= std::lround(22 * 0.6) || QFontMetricsF(font).horizontalAdvance(text) <= room) return font;
    }
}
}  // namespace

// Call it again whenever the section changes: the block already among the section's children is
// reused, so its rows and total field live on.
BudgetItem* BudgetItem::follow(QGraphicsItem& section, double top, const BoardSection& shown,
                               const std::optional<BudgetShare>& share, bool readOnly, const BudgetLook& look,
                               double width, BoardBudgets* budgets, const QUuid& board) {
    BudgetItem* item = nullptr;
    for (QGraphicsItem* child : section.childItems())
        if (auto* found = dynamic_cast<BudgetItem*>(child)) item = found;
    // A section that is no longer a budget loses its block, and with it the child items; deleting
    // null does nothing when there was none.
    if (shown.kind != SectionKind::budget) {
        delete item;
        return nullptr;
    }
    if (!item) item = new BudgetItem(&section);
    item->setPos(0, top);
    item->show(shown, share, readOnly, look, width, budgets, board);
    return item;
}

// Uncached: the block is as tall as its table, and drawing its few texts costs
// less than keeping and scrolling a picture of it; its rows draw themselves.
BudgetItem::BudgetItem(QGraphicsItem* parent) : QGraphicsItem(parent) {
    // Only the parts in view are drawn: the block is as tall as its table.
    setFlag(ItemUsesExtendedStyleOption);
}

// Takes in a new state. What the block keeps is compared first, so a call with nothing new returns
// before any text is measured or item touched.
void BudgetItem::show(const BoardSection& section, const std::optional<BudgetShare>& share, bool readOnly,
                      const BudgetLook& given, double width, BoardBudgets* budgets, const QUuid& board) {
    BudgetLook look = given;
    Budget budget = section.budget.value_or(Budget::startingOf(section.id));
    const bool dark = Palette::isDarkFill(sheetFill(section));
    // The sheet in its fill, drawn in the look of the fill (light words on a
    // dark one, dark on a light one, the window dark or not); without one, in
    // the window's.
    std::optional<QColor> sheet;
    // Two lookups can fail, the swatch and its colour; either way sheet stays empty and the given
    // look is kept.
    if (const auto swatch = Palette::fill(sheetFill(section)))
        if (const auto rgb = Palette::rgb(swatch->hex)) sheet = QColor::fromRgbF(float(rgb->r), float(rgb->g), float(rgb->b));
    if (sheet) look = BudgetLook::forAppearance(dark);
    // shownOnce_ makes the first call go through even when the state given happens to equal the
    // members' starting values.
    const bool same = budget == budget_ && share == share_ && readOnly == readOnly_ && look == look_ &&
                      width == width_ && budgets == budgets_ && section.id == section_ && board == board_ &&
                      dark == darkSheet_ && sheet == sheet_ && shownOnce_;
    if (same) return;
    const double height = budgetSectionHeight(budget, readOnly, share && share->lines);
    const bool resized = width != width_ || height != height_;
    // Has to come before width_ and height_ are set: boundingRect() reads them, and the scene must
    // be told while they still hold the old size.
    if (resized) prepareGeometryChange();
    const bool aboveChanged = budget.total != budget_.total || budget.spent() != budget_.spent() ||
                              budget.showSummary != budget_.showSummary || budget.hiddenBoxes != budget_.hiddenBoxes ||
                              budget.showBar != budget_.showBar || budget.currency != budget_.currency ||
                              budget.cents != budget_.cents || share != share_ || look != look_ || dark != darkSheet_ || sheet != sheet_ ||
                              resized || budget.columns != budget_.columns || budget.groupTotals() != budget_.groupTotals() ||
                              budget.showTotalLine != budget_.showTotalLine;
    // Anything but the lines changed: the block is drawn anew, with its
    // pictures (a changed line alone draws its row anew).
    std::swap(budget.lines, budget_.lines);
    const bool linesAlone = budget == budget_ && share == share_ && readOnly == readOnly_ && look == look_ &&
                            width == width_ && budgets == budgets_ && section.id == section_ && board == board_ &&
                            dark == darkSheet_ && sheet == sheet_ && shownOnce_;
    std::swap(budget.lines, budget_.lines);
    const QString taxBefore = taxText_;
    shownOnce_ = true;
    budget_ = std::move(budget);
    share_ = share;
    readOnly_ = readOnly;
    darkSheet_ = dark;
    sheet_ = sheet;
    look_ = look;
    width_ = width;
    budgets_ = budgets;
    section_ = section.id;
    board_ = board;
    height_ = height;
    // From here on the order counts. The members are stored above because shownLines() reads
    // budget_, share_ and readOnly_, and layout() needs both summary_ and tableHeight_, so it is
    // called last.
    summary_ = BudgetSummary::of(budget_, readOnly_);
    // What each drawing needs, worked out once: the block is drawn at every frame of a pan.
    shownCount_ = shownLines().size();
    tableHeight_ = budgetTableHeight(budget_, readOnly_, share_ && share_->lines);
    spentText_ = budget_.money(budget_.spent(), QLocale());
    taxText_ = budget_.money(budget_.tax(), QLocale());
    const Layout at = layout();
    // A block narrower than its two paddings gets a width of 0 rather than a negative one.
    const double inner = std::max(0.0, width_ - 2 * kPadding);

    // The editable total in the budget box.
    const bool totalEditable = !readOnly_ && budgets_ && at.boxes && budget_.shows(BudgetBox::budget);
    // Nulled as well as deleted: paintBoxes() and tabStops() test total_ to learn whether the
    // field is there.
    if (!totalEditable) {
        delete total_;
        total_ = nullptr;
    } else {
        const std::size_t shownBoxes = summary_.boxes.size();
        // The same sum as in paintBoxes(), so the field fits the frame drawn there. With 320
        // inside and three boxes, two gaps of 10 leave 300, so 100 for a box.
        const double boxWidth = (inner - kBoxGap * double(shownBoxes - 1)) / double(shownBoxes);
        // The code and the cents are captured by value, since the field is given this function and
        // may call it after show() has returned.
        const MoneyEntry::Format format = [code = budget_.currencyCode(), cents = budget_.cents](double v) {
            return Budget::money(v, code, cents, QLocale());
        };
        if (!total_) {
            // What is typed comes back as an optional, and an empty one takes the total away.
            total_ = new MoneyFieldItem(budget_.total, format,
                                        [budgets = budgets_, s = section_, b = board_](std::optional<double> typed) {
                                            budgets->updateBudget(s, b, [&](Budget& budget) { budget.total = typed; });
                                        },
                                        BudgetWords::setABudget(), Qt::AlignLeft, this);
            total_->setTabbed([this](bool next) { return tabFromTotal(next); });
            total_->setEnded([budgets = budgets_] { budgets->endTyping(); });
        }
        const QString shown = budget_.total ? format(*budget_.total) : BudgetWords::setABudget();
        // The font is chosen for the text that will stand there, a value or the prompt; 24 is the
        // inset of 12 on both sides.
        const QFont font = boxValueFont(shown, boxWidth - 24);
        total_->follow(budget_.total, format, font, look_.ink(), boxWidth - 24);
        // A smaller value stays centred where the full-size one stands.
        const double lower = (QFontMetricsF(planningFont(22, QFont::DemiBold)).height() - QFontMetricsF(font).height()) / 2;
        // The title drawn by paintBoxes() ends 26 below the top of the box, so the field at 30
        // stands clear of it.
        total_->setPos(kPadding + 12, *at.boxes + 30 + lower);
    }
    // The rows start under the heading line. -1 stands for no table: followRows() then removes the
    // rows there are, and paint() treats the block as one part.
    if (at.table) followRows(*at.table + kHeader);
    else followRows(-1);
    followAddCost();
    followBarHelp();
    if (aboveChanged || !linesAlone || taxText_ != taxBefore) redraw();
}

double BudgetItem::height() const { return height_; }

// Empty for a reader, who has no top row either.
QString BudgetItem::shareText() const { return readOnly_ ? QString() : BudgetWords::shareText(share_); }

// The editor gets all lines, filled in or not. A reader gets the filled ones, and none at all
// unless the share includes the lines.
std::vector<BudgetLine> BudgetItem::shownLines() const {
    if (!readOnly_) return budget_.lines;
    if (!share_ || !share_->lines) return {};
    return budget_.filledLines();
}

// The editor has a table even without a line, so that a first cost can be added. A reader without
// lines gets the plain total line in paintTable(). Needs shownCount_ to be up to date.
bool BudgetItem::showsTable() const { return !readOnly_ || shownCount_ > 0; }

// Walks down from the top padding. A part that is shown takes the present y as its top and moves y
// on by its height and kGap; one that is not stays empty and takes no room. With the top row and
// the boxes shown, the boxes stand at kPadding + 30 + kGap, and the next part 70 + kGap below
// that. height_ is worked out apart from this, by budgetSectionHeight(), so the two have to agree.
BudgetItem::Layout BudgetItem::layout() const {
    Layout at;
    double y = kPadding;
    const auto place = [&](std::optional<double>& part, double h) {
        part = y;
        y += h + kGap;
    };
    if (!readOnly_) place(at.topRow, kTopRow);
    if (budget_.showsAnyBox()) place(at.boxes, kBoxes);
    if (summary_.bar) place(at.bar, kBar);
    if (const double table = tableHeight_; table > 0)
        place(at.table, table);
    if (!summary_.groupTotals.isEmpty()) place(at.groups, kGroups);
    return at;
}

// Matches rows to lines by id, so a line that moves keeps its row item. `top` is where the first
// row goes, negative for no rows.
void BudgetItem::followRows(double top) {
    table_.columns = shownBudgetColumns(budget_, readOnly_, share_);
    table_.width = std::max(0.0, width_ - 2 * kPadding);
    table_.widths = budgetColumnWidths(table_.columns, table_.width);
    table_.currency = budget_.currencyCode();
    table_.cents = budget_.cents;
    table_.readOnly = readOnly_;
    table_.look = look_;
    // A reader's rows get no budgets to edit through, while receipts is set either way.
    table_.budgets = readOnly_ ? nullptr : budgets_;
    table_.receipts = budgets_;
    table_.section = section_;
    table_.board = board_;
    QHash<QUuid, BudgetRowItem*> rows;
    std::vector<BudgetRowItem*> order;
    // The rows are drawn by the block: one made, moved or gone draws it again.
    bool moved = false;
    rowsTop_ = top;
    if (top >= 0 && showsTable()) {
        double y = top;
        for (const BudgetLine& line : shownLines()) {
            // take() empties rows_ as the lines are met, so what is left in it after the loop are
            // rows whose line is gone. It gives null for a line that has no row yet.
            BudgetRowItem* row = rows_.take(line.id);
            if (!row) {
                row = new BudgetRowItem(line, table_, this);
                // Rows made after setPictures() was called need the pictures too.
                if (pictures_) row->setPictures(pictures_);
                moved = true;
            } else {
                row->show(line, table_);
            }
            // Compared first, so rows that stay in place do not set off a redraw.
            if (row->pos() != QPointF(kPadding, y)) {
                row->setPos(kPadding, y);
                moved = true;
            }
            rows.insert(line.id, row);
            order.push_back(row);
            y += BudgetRowItem::kHeight;
        }
    }
    // Looked at before the leftovers are deleted, because a row gone has to be drawn away too.
    moved = moved || !rows_.isEmpty();
    qDeleteAll(rows_);
    // Both lists are replaced right after the deletion: the old order_ may still point at deleted
    // rows.
    rows_ = std::move(rows);
    order_ = std::move(order);
    if (moved) redraw();
}

// Finds the rows in view by arithmetic, as they are all of one height: a view from 3.4 to 7.2 row
// heights below rowsTop_ draws rows 3 to 7, counted from 0. The cost follows what is seen, not the
// length of the table.
void BudgetItem::paintRows(QPainter& p, const QRectF& seen, QWidget* widget, bool rested) const {
    if (order_.empty() || rowsTop_ < 0) return;
    constexpr double row = BudgetRowItem::kHeight;
    const double last = double(order_.size()) - 1;
    const double from = std::clamp(std::floor((seen.top() - rowsTop_) / row), 0.0, last);
    const double to = std::clamp(std::floor((seen.bottom() - rowsTop_) / row), 0.0, last);
    // Needed besides the clamping, which turns a range wholly above or below the rows into the
    // first or the last row.
    if (seen.bottom() < rowsTop_ || seen.top() > rowsTop_ + row * double(order_.size())) return;
    for (std::size_t i = std::size_t(from); i <= std::size_t(to); ++i) {
        BudgetRowItem* shown = order_[i];
        // The block draws its rows itself, so it also has to leave out the hidden ones.
        if (!shown->isVisible()) continue;
        const QPointF at = shown->pos();
        // A row draws in its own coordinates. The shift alone is undone afterwards; pen, brush and
        // font stay as the row left them.
        p.translate(at);
        shown->draw(p, widget, rested);
        p.translate(-at);
    }
}

// The neighbour in the order shown; null past either end and for a row that is not in the list.
BudgetRowItem* BudgetItem::rowBeside(const BudgetRowItem& row, bool next) const {
    const auto at = std::find(order_.begin(), order_.end(), &row);
    if (at == order_.end()) return nullptr;
    if (next) return at + 1 == order_.end() ? nullptr : *(at + 1);
    return at == order_.begin() ? nullptr : *(at - 1);
}

// Where "Add a cost" stands, one row high under the last line; empty for a reader. paintTable()
// works out the same place for the words, and mousePressEvent() and the add button take clicks by
// it, so they have to move together.
QRectF BudgetItem::addCostRect() const {
    const Layout at = layout();
    if (readOnly_ || !at.table) return {};
    const double y = *at.table + kHeader + BudgetRowItem::kHeight * double(budget_.lines.size());
    return QRectF(kPadding, y, std::max(0.0, width_ - 2 * kPadding), BudgetRowItem::kHeight);
}

QRectF BudgetItem::barRect() const {
    const Layout at = layout();
    if (!at.bar || !summary_.bar) return {};
    return QRectF(kPadding, *at.bar, std::max(0.0, width_ - 2 * kPadding), kBar);
}

// A tooltip belongs to a whole item, so the bar, which the block paints itself, gets an item of
// its own to carry its help.
void BudgetItem::followBarHelp() {
    const QRectF bar = barRect();
    // Also true when the block is too narrow to leave the bar any width.
    if (bar.isEmpty()) {
        delete barHelp_;
        barHelp_ = nullptr;
        return;
    }
    if (!barHelp_) {
        // Only its help: it draws nothing and takes no clicks.
        barHelp_ = new QGraphicsRectItem(this);
        barHelp_->setFlag(ItemHasNoContents);
        barHelp_->setAcceptedMouseButtons(Qt::NoButton);
    }
    barHelp_->setRect(bar);
    if (barHelp_->toolTip() != summary_.bar->help) barHelp_->setToolTip(summary_.bar->help);
}

// Kept as well as handed out, for the rows that followRows() makes later.
void BudgetItem::setPictures(BudgetRowItem::Pictures pictures) {
    pictures_ = std::move(pictures);
    for (BudgetRowItem* row : std::as_const(rows_)) row->setPictures(pictures_);
}

// Reaches the rows' pictures, which redraw() leaves alone; that one drops the two of the block.
void BudgetItem::redrawPictures() {
    for (BudgetRowItem* row : std::as_const(rows_)) row->redrawPicture();
}

QRectF BudgetItem::boundingRect() const { return QRectF(0, 0, width_, height()); }

// Both pictures are dropped before update(), or paint() would put the old texts back on screen.
void BudgetItem::redraw() {
    head_.forget();
    foot_.forget();
    update();
}

void BudgetItem::paint(QPainter* p, const QStyleOptionGraphicsItem* option, QWidget* widget) {
    p->setRenderHint(QPainter::Antialiasing);
    // What is exposed, and within that what the painter draws at all: a view
    // rendered into a picture exposes every item whole.
    QRectF seen = option ? option->exposedRect : boundingRect();
    if (p->hasClipping()) seen &= p->clipBoundingRect();
    // Above and below the rows, from pictures while the scale stays: their
    // many texts would be laid out at every frame of a pan. A filled sheet,
    // whose fill runs behind the rows, is drawn as it is.
    const double rowsEnd = rowsTop_ + BudgetRowItem::kHeight * double(order_.size());
    // With rows, the head ends where they start and the foot begins after the last. Without them
    // rowsTop_ is -1: the head is the whole block and the foot is empty.
    const QRectF head(0, 0, width_, rowsTop_ >= 0 ? rowsTop_ : height_);
    const QRectF foot = rowsTop_ >= 0 ? QRectF(0, rowsEnd, width_, std::max(0.0, height_ - rowsEnd)) : QRectF();
    const auto drawPart = [this, widget](QPainter& q, const QRectF& part) { paintParts(q, part, widget); };
    if (sheet_) {
        paintParts(*p, seen, widget);
    } else {
        for (const auto& [picture, part] : {std::pair{&head_, head}, std::pair{&foot_, foot}}) {
            const QRectF shown = part & seen;
            if (shown.isEmpty()) continue;
            // The picture is made of the whole part, so that it still serves when the view moves;
            // drawn directly, the exposed piece is enough.
            if (!picture->paint(*p, part, drawPart)) paintParts(*p, shown, widget);
        }
    }
    // Drawn at this scale before: the zoom rests, and rows coming into view
    // make their pictures at once rather than at their second drawing.
    const double scale = SteadyPicture::screenScale(*p);
    // True from the second drawing in a row at one scale, so a zoom under way, with a new scale at
    // each frame, does not count as resting.
    const bool rested = scale > 0 && scale == lastScale_;
    lastScale_ = scale;
    paintRows(*p, seen, widget, rested);
}

// Draws the parts that meet `seen`, in the block's coordinates. The head, the foot and a filled
// sheet's exposed area all come through here, so one piece of code serves the pictures and direct
// drawing.
void BudgetItem::paintParts(QPainter& painter, const QRectF& seen, QWidget* widget) {
    QPainter* p = &painter;
    p->setRenderHint(QPainter::Antialiasing);
    // A part that layout() left out has no top and so is never in view.
    const auto inView = [&](const std::optional<double>& top, double height) {
        return top && seen.intersects(QRectF(0, *top, width_, height));
    };
    const Layout at = layout();
    const double inner = std::max(0.0, width_ - 2 * kPadding);
    // First, as everything else is drawn over it.
    if (sheet_) {
        p->setPen(Qt::NoPen);
        p->setBrush(*sheet_);
        p->drawRoundedRect(boundingRect(), 12, 12);
    }
    if (inView(at.topRow, kTopRow)) {
        // Who sees the budget: an eye (struck through while only you do), then the words.
        constexpr int kEye = 13;
        const qreal scale = widget ? widget->devicePixelRatioF() : 1.0;
        const QPixmap eye = BudgetLook::symbol(share_ ? QStringLiteral("eye") : QStringLiteral("eye.slash"), look_.secondary(),
                                         kEye, scale);
        p->drawPixmap(QRectF(kPadding, *at.topRow + (kTopRow - kEye) / 2, kEye, kEye), eye,
                      QRectF(QPointF(0, 0), QSizeF(eye.size())));
        p->setPen(look_.secondary());
        p->setFont(planningFont(11.5));
        p->drawText(QRectF(kPadding + kEye + 8, *at.topRow, inner - kEye - 8, kTopRow), Qt::AlignLeft | Qt::AlignVCenter,
                    shareText());
    }
    if (inView(at.boxes, kBoxes)) paintBoxes(*p, *at.boxes);
    if (inView(at.bar, kBar) && summary_.bar) {
        const QRectF bar(kPadding, *at.bar, inner, kBar);
        QPainterPath capsule;
        capsule.addRoundedRect(bar, kBar / 2, kBar / 2);
        // Saved and restored so that the clip does not reach what is drawn after the bar.
        p->save();
        p->setClipPath(capsule);
        p->fillRect(bar, darkSheet_ ? QColor(255, 255, 255, 31) : look_.hairline());
        // Cut by the capsule, the filled stretch gets the bar's round left end. A fraction of 0.25
        // in a bar 400 wide fills 100.
        p->fillRect(QRectF(bar.topLeft(), QSizeF(inner * summary_.bar->fraction, kBar)),
                    summary_.bar->red ? BudgetLook::red() : BudgetLook::accent());
        p->restore();
    }
    // Not tested as a whole: paintTable() tests the heading and the lines below the rows apart, as
    // a long table may have one in view without the other.
    if (at.table) paintTable(*p, *at.table, seen);
    if (inView(at.groups, kGroups)) {
        // At most two lines, the second cut short when more groups follow.
        const QFont font = planningFont(12.5);
        const double spacing = QFontMetricsF(font).lineSpacing();
        p->setPen(look_.secondary());
        p->setFont(font);
        const QStringList lines = LineLimitedLabel::limitedLines(summary_.groupTotals, font, inner, 2);
        for (int i = 0; i < lines.size(); ++i)
            p->drawText(QRectF(kPadding, *at.groups + i * spacing, inner, spacing),
                        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, lines[i]);
    }
}

// Draws the frames, titles and values side by side. The widths have to come out as in show(),
// which places the total field over its frame.
void BudgetItem::paintBoxes(QPainter& p, double top) const {
    const double inner = std::max(0.0, width_ - 2 * kPadding);
    const std::size_t count = summary_.boxes.size();
    const double boxWidth = (inner - kBoxGap * double(count - 1)) / double(count);
    double x = kPadding;
    for (const BudgetSummary::Box& box : summary_.boxes) {
        const QRectF frame(x, top, boxWidth, kBoxes);
        p.setPen(Qt::NoPen);
        p.setBrush(darkSheet_ ? QColor(255, 255, 255, 15) : look_.well());
        p.drawRoundedRect(frame, 10, 10);
        p.setPen(look_.secondary());
        p.setFont(planningFont(10.5, QFont::DemiBold, 0.5));
        p.drawText(QRectF(x + 12, top + 10, boxWidth - 24, 16), Qt::AlignLeft | Qt::AlignVCenter, box.title);
        // The field draws the total itself; drawn here too, the value would stand there twice.
        const bool field = box.box == BudgetBox::budget && total_;
        if (!field) {
            p.setPen(box.red ? BudgetLook::red() : look_.ink());
            p.setFont(boxValueFont(box.value, boxWidth - 24));
            p.drawText(QRectF(x + 12, top + 28, boxWidth - 24, 32), Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetricsF(p.font()).elidedText(box.value, Qt::ElideRight, boxWidth - 24));
        }
        x += boxWidth + kBoxGap;
    }
}

// Draws the table without its rows, which paintRows() adds. Called for the head it gives the
// headings, called for the foot the lines below the rows.
void BudgetItem::paintTable(QPainter& p, double top, const QRectF& seen) const {
    const double inner = table_.width;
    const QColor rule = [&] {
        QColor c = look_.ink();
        c.setAlphaF(0.6f);
        return c;
    }();
    const QString& spent = spentText_;
    // A reader without lines: no headings and no rows, just the words on the left and the sum on
    // the right of one line.
    if (!showsTable()) {
        // The plain total line.
        p.fillRect(QRectF(kPadding, top, inner, 1), rule);
        p.setPen(look_.ink());
        p.setFont(planningFont(13.5, QFont::Bold));
        const QRectF line(kPadding + 6, top, inner - 12, BudgetRowItem::kHeight);
        p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, BudgetWords::totalLine());
        p.drawText(line, Qt::AlignRight | Qt::AlignVCenter, spent);
        return;
    }
    double x = kPadding;
    if (seen.intersects(QRectF(0, top, width_, kHeader))) {
        p.setPen(look_.secondary());
        p.setFont(planningFont(10.5, QFont::DemiBold, 0.5));
        for (const BudgetColumn& column : table_.columns) {
            const double w = BudgetRowItem::cellWidth(table_, column);
            // The text keeps 6 free on both sides of its column, and never gets a negative width
            // in a narrow one.
            const double room = std::max(0.0, w - 12);
            p.drawText(QRectF(x + 6, top, room, kHeader - 4),
                       int((BudgetColumn::isMoney(column.kind) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignBottom),
                       QFontMetricsF(p.font()).elidedText(column.title.toUpper(), Qt::ElideRight, room));
            x += w;
        }
        // Fills the last unit of the heading's height, so the first row starts right below it.
        p.fillRect(QRectF(kPadding, top + kHeader - 1, inner, 1), rule);
    }
    // shownCount_ was stored by show(), which saves copying the lines at every drawing just to
    // count them.
    double y = top + kHeader + BudgetRowItem::kHeight * double(shownCount_);
    // Below the rows: "Add a cost" and the total line.
    if (!seen.intersects(QRectF(0, y, width_, 2 * BudgetRowItem::kHeight))) return;
    // Just the words: clicks are taken by mousePressEvent() and the add button. The total line
    // then moves down by one row.
    if (!readOnly_) {
        p.setPen(look_.secondary());
        p.setFont(planningFont(12.5, QFont::Medium));
        p.drawText(QRectF(kPadding + 6, y, inner - 12, BudgetRowItem::kHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("+  ") + BudgetWords::addACost());
        y += BudgetRowItem::kHeight;
    }
    if (!budget_.showTotalLine) return;
    p.fillRect(QRectF(kPadding, y, inner, 1), rule);
    p.setPen(look_.ink());
    p.setFont(planningFont(13.5, QFont::Bold));
    x = kPadding;
    // The sums go by the kind of column, wherever it stands. The words for the total go into the
    // first column, unless that is itself the tax or the amount, which then shows its sum.
    for (std::size_t i = 0; i < table_.columns.size(); ++i) {
        const BudgetColumn& column = table_.columns[i];
        const double w = BudgetRowItem::cellWidth(table_, column);
        QString text;
        if (column.kind == BudgetColumn::Kind::tax) text = taxText_;
        else if (column.kind == BudgetColumn::Kind::amount) text = spent;
        else if (i == 0) text = BudgetWords::totalLine();
        // Cut short, a sum aligned right would show only its last figures.
        const double room = std::max(0.0, w - 12);
        p.drawText(QRectF(x + 6, y, room, BudgetRowItem::kHeight),
                   int((BudgetColumn::isMoney(column.kind) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter),
                   QFontMetricsF(p.font()).elidedText(text, Qt::ElideRight, room));
        x += w;
    }
}

// Returns whether the focus was taken. false leaves the move to the caller, and a first row with
// no column to type in counts as that case too: the later rows are not tried.
bool BudgetItem::tabFromTotal(bool next) {
    // Tab goes on to the first cost; Shift+Tab (or Tab with no line to type
    // in) leaves the total for the board's next stop.
    BudgetRowItem* first = next && !order_.empty() ? order_.front() : nullptr;
    const std::vector<QString> columns = first ? first->typedColumns() : std::vector<QString>();
    if (columns.empty()) return false;
    first->typeInto(columns.front());
    return true;
}

// Run after the layout is known, as the row's place comes from it. Without budgets, for a reader
// or with no width left, the button is deleted and nulled, which tabStops() relies on.
void BudgetItem::followAddCost() {
    const QRectF row = budgets_ ? addCostRect() : QRectF();
    if (row.isEmpty()) {
        delete addCost_;
        addCost_ = nullptr;
        return;
    }
    if (!addCost_)
        addCost_ = new BudgetAddCostButton(
            [this] {
                // Read from the block at the moment of the click, so the line goes to the section
                // and board shown then.
                if (budgets_ && !readOnly_) budgets_->addBudgetLine(section_, std::nullopt, board_);
            },
            this);
    addCost_->place(row);
}

// The stops from top to bottom: the customise button, the total, the rows with something to type
// in, then the add button. A reader's block has none. The pointers are the block's own children
// and may be deleted by the next show(), so ask again rather than keep them.
std::vector<QGraphicsItem*> BudgetItem::tabStops() const {
    std::vector<QGraphicsItem*> stops;
    if (readOnly_ || !budgets_) return stops;
    for (QGraphicsItem* child : childItems())
        if (auto* button = dynamic_cast<BudgetCustomiseButton*>(child)) stops.push_back(button);
    if (total_) stops.push_back(total_);
    for (BudgetRowItem* row : order_)
        if (!row->typedColumns().empty()) stops.push_back(row);
    if (addCost_) stops.push_back(addCost_);
    return stops;
}

// Takes a click on the "Add a cost" line for an editor; a press anywhere else goes on to the base
// class.
void BudgetItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    if (!budgets_ || readOnly_ || !addCostRect().contains(event->pos())) return QGraphicsItem::mousePressEvent(event);
    event->accept();
    // A click adds the cost without leaving the keyboard's edge on the row.
    if (addCost_ && addCost_->hasFocus()) addCost_->clearFocus();
    budgets_->addBudgetLine(section_, std::nullopt, board_);
}

}  // namespace wendle
