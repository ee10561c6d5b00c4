/*
 * Draws a call sheet as a graphics item and answers what lies under a point. show() takes a set of
 * facts and a size, has CallSheetLayout::place() turn them into rows_, and asks for a repaint;
 * painting, hit tests, hover help and the menu then work from those stored rows. paint() goes from
 * card to rows to values, with inks() picking the colour set. Day cells are not stored: they are
 * laid out again from the row's text, with the same width, for painting and for hover.
 */
#include "WendleUI/CallSheet/CallSheetItem.h"

#include "WendleUI/CallSheet/CallSheetWords.h"
#include "WendleUI/Colours/CardSurface.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/WeekdayWarning.h"

#include <QFontMetricsF>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneHoverEvent>
#include <QPainter>
#include <QTextLayout>

namespace wendle {

namespace {

using CallSheetLayout::PlacedRow;

std::optional<QString> callSheetFill(const BoardSection& section) {
    if (!section.fills) return std::nullopt;
    const auto found = section.fills->find(QStringLiteral("sheet"));
    if (found == section.fills->end()) return std::nullopt;
    return found->second;
}

// The symbols beside the labels, by the table's icon names.
QString rowSymbol(const QString& icon) {
    if (icon == QLatin1String("calendar")) return QStringLiteral("\u25A6");
    if (icon == QLatin1String("mappin.and.ellipse")) return QStringLiteral("\u25CE");
    if (icon == QLatin1String("person")) return QStringLiteral("\u263A");
    if (icon == QLatin1String("bag")) return QStringLiteral("\u25A3");
    if (icon == QLatin1String("waveform.path")) return QStringLiteral("\u223F");
    return {};
}

// Wrapped words with extra line spacing (the sheet's unless given), from a top left point.
void paintSpacedWords(QPainter& p, const QString& text, const QFont& font, const QRectF& box,
                      double spacing = CallSheetLayout::lineSpacing) {
    // Has to step as CallSheetLayout::textHeight() counts, with the same wrapping and an empty
    // paragraph taking one line, or words would run out of the height set aside for them. With a
    // metrics height of 16 and spacing 3, a paragraph wrapped to two lines puts them at 0 and 19
    // and the next paragraph at 38.
    const QFontMetricsF metrics(font);
    double y = box.top();
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(CallSheetLayout::wordsOption(paragraph));
        layout.beginLayout();
        int count = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width must be set before the next createLine(), which starts where this line
            // ends.
            line.setLineWidth(box.width());
            line.setPosition(QPointF(0, count * (metrics.height() + spacing)));
            ++count;
        }
        layout.endLayout();
        layout.draw(&p, QPointF(box.left(), y));
        y += std::max(count, 1) * (metrics.height() + spacing);
    }
}

}  // namespace

CallSheetItem::CallSheetItem(QGraphicsItem* parent) : QGraphicsItem(parent) {
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::NoButton);  // the canvas routes presses to the sheet
    setFlag(ItemIsFocusable);  // its rows are reached with Tab
}

CallSheetItem::~CallSheetItem() = default;

void CallSheetItem::show(Shown shown) {
    // Comes before shown_ changes, because boundingRect() reads shown_.size and the scene must
    // still see the old bounds.
    prepareGeometryChange();
    shown_ = std::move(shown);
    rows_ = CallSheetLayout::place(shown_.facts, shown_.size);
    // Help left from an editable state goes at once, without waiting for the pointer to move.
    if (shown_.facts.readOnly) setToolTip(QString());
    update();
}

// The pointer leads into rows_ and lasts until the next show().
const PlacedRow* CallSheetItem::row(const QString& key) const {
    for (const PlacedRow& r : rows_)
        if (r.row->key == key) return &r;
    return nullptr;
}

std::optional<CallSheetItem::Hit> CallSheetItem::hitAt(QPointF point) const {
    if (!boundingRect().contains(point)) return std::nullopt;
    // The first match wins, so a point on an edge shared by two rows goes to the earlier one.
    for (const PlacedRow& r : rows_)
        if (r.rect.contains(point)) return Hit{r.row->key, r.labelRect().contains(point)};
    return std::nullopt;
}

const CallSheetLayout::SheetInks& CallSheetItem::inks() const {
    // The choice is left to the card surface, which is given both the fill and the window's
    // scheme; darkWindow alone doesn't decide it.
    return CardSurface(callSheetFill(shown_.facts.section)).darkContent(shown_.darkWindow) ? shown_.dark : shown_.light;
}

const PlacedRow* CallSheetItem::typedRow() const {
    for (const PlacedRow& r : rows_)
        if (r.typing) return &r;
    return nullptr;
}

QRectF CallSheetItem::boundingRect() const { return QRectF(QPointF(0, 0), shown_.size); }

void CallSheetItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    QPainter& p = *painter;
    const QRectF card = boundingRect();
    p.save();
    p.setClipRect(card);
    CardSurface(callSheetFill(shown_.facts.section)).paint(p, card, shown_.darkWindow);
    const CallSheetLayout::SheetInks& look = inks();
    if (rows_.empty()) {
        if (!shown_.facts.readOnly) {
            p.setFont(planningFont(12.5));
            p.setPen(look.faint);
            p.drawText(card.adjusted(14, 14, -14, -14), Qt::AlignCenter | Qt::TextWordWrap, CallSheetWords::everyRowDeleted());
        }
        p.restore();
        return;
    }
    for (std::size_t i = 0; i < rows_.size(); ++i) paintRow(p, rows_[i], i == 0, look);
    p.restore();
}

void CallSheetItem::paintRow(QPainter& p, const PlacedRow& row, bool first, const CallSheetLayout::SheetInks& look) const {
    const QRectF label = row.labelRect();
    // The panel colour follows the window's scheme, not the inks chosen for the fill, as it stands
    // for the window's own panel.
    if (const std::optional<QColor> tint = CallSheetLayout::labelTint(shown_.facts.section, shown_.darkWindow ? shown_.dark.panel : shown_.light.panel))
        p.fillRect(label, *tint);
    p.setFont(CallSheetLayout::labelFont());
    p.setPen(look.ink);
    const QRectF labelText = label.adjusted(CallSheetLayout::inset, CallSheetLayout::inset, -CallSheetLayout::inset, 0);
    const QString title = rowSymbol(row.row->icon) + QLatin1Char(' ') + row.row->label.toUpper();
    p.drawText(labelText, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
               QFontMetricsF(p.font()).elidedText(title, Qt::ElideRight, labelText.width()));
    p.fillRect(QRectF(label.right(), row.rect.top(), 0.5, row.rect.height()), look.hairline);
    if (!first) p.fillRect(QRectF(row.rect.left(), row.rect.top(), row.rect.width(), 0.5), look.hairline);
    paintValue(p, row, look);
    if (row.picked || row.typing) {
        // A pen 2 wide drawn 1 inside the edge covers the row's outermost 2 units and doesn't
        // spill into its neighbours.
        p.setPen(QPen(look.pick, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(row.rect.adjusted(1, 1, -1, -1));
    }
}

void CallSheetItem::paintValue(QPainter& p, const PlacedRow& row, const CallSheetLayout::SheetInks& look) const {
    if (row.typing) return;  // the editor shows the words
    const QRectF words = row.wordsRect();
    const QString trimmed = row.value.trimmed();
    if (trimmed.isEmpty()) {
        p.setPen(look.faint);
        return paintSpacedWords(p, row.row->hint, CallSheetLayout::valueFont(), words);
    }
    p.setPen(look.ink);
    if (row.row->key != QLatin1String("days")) return paintSpacedWords(p, trimmed, CallSheetLayout::valueFont(), words);
    for (const CallSheetLayout::DayCell& cell : CallSheetLayout::dayCells(row.value, words.width(), shown_.facts)) {
        const QRectF at = cell.rect.translated(words.topLeft());
        // The steps down the cell mirror the heights summed in dayCells(): title 18 and detail 15
        // put the warning at 18 + 1 + 15 + 3 = 37. Change one and the other has to follow, or the
        // warning leaves its cell.
        double y = at.top();
        p.setPen(look.ink);
        paintSpacedWords(p, cell.title, CallSheetLayout::dayFont(), QRectF(at.left(), y, at.width(), cell.titleHeight), 0);
        y += cell.titleHeight;
        if (!cell.detail.isEmpty()) {
            y += 1;
            p.setPen(look.secondary);
            paintSpacedWords(p, cell.detail, CallSheetLayout::dayDetailFont(),
                             QRectF(at.left(), y, at.width(), cell.detailHeight), 0);
            y += cell.detailHeight;
        }
        if (cell.warning) WeekdayWarning(*cell.warning).paint(p, QPointF(at.left(), y + 3), at.width());
    }
}

void CallSheetItem::contextMenuEvent(QGraphicsSceneContextMenuEvent* event) {
    if (shown_.facts.readOnly || !menu_) return event->ignore();
    const std::optional<Hit> hit = hitAt(event->pos());
    // With no row hit, the menu opens only if the sheet has no rows at all, and then with an empty
    // key.
    if (!hit && !rows_.empty()) return event->ignore();
    event->accept();
    menu_(hit ? hit->key : QString(), event->screenPos());
}

void CallSheetItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event) {
    const std::optional<Hit> hit = shown_.facts.readOnly ? std::nullopt : hitAt(event->pos());
    QString help = hit && hit->label ? CallSheetWords::pickHelp() : QString();
    if (const PlacedRow* days = hit && !hit->label && hit->key == QLatin1String("days") ? row(hit->key) : nullptr) {
        // Over a weekday warning: why it matters.
        const QRectF words = days->wordsRect();
        for (const CallSheetLayout::DayCell& cell : CallSheetLayout::dayCells(days->value, words.width(), shown_.facts)) {
            if (!cell.warning) continue;
            const QRectF at = cell.rect.translated(words.topLeft());
            // The warning is the last thing in its cell, so its top is found by measuring up from
            // the bottom, with the same width it was laid out at.
            const double warningTop = at.bottom() - WeekdayWarning(*cell.warning).size(at.width()).height();
            if (at.contains(event->pos()) && event->pos().y() >= warningTop) help = WeekdayWarning::help();
        }
    }
    if (toolTip() != help) setToolTip(help);
}

}  // namespace wendle
