/*
 * Draws each home card from its board at paint time and keeps nothing of the card between paints.
 * The positions come from geometry(), which painting, the tooltip and the grid's click test share,
 * and heightFor() has to add up the same distances. paint() works out a ProjectCard for the row,
 * draws the frame and the texts, and leaves the pictures to paintCover() and the bottom line to
 * paintStatus(). The card size and the hovered index are set from outside, by the grid.
 */
#include "VeskarUI/Kit/FittedText.h"
#include "WendleUI/HomeView/ProjectCardDelegate.h"

#include "VeskarUI/Kit/Look.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/HomeView/Covers.h"
#include "WendleUI/HomeView/HomeWords.h"
#include "WendleUI/HomeView/ProjectCard.h"
#include "WendleUI/HomeView/ProjectItems.h"
#include "WendleUI/Small/FillImage.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <cmath>

namespace wendle {

namespace {
// These sizes feed both geometry() and heightFor(); the gaps between them (10, 2, 10, 6) are
// written out in both, so a change to one has to be made in the other.
constexpr double kProjectCardPad = 6;
constexpr double kTitle = 18, kSubtitle = 16, kStatus = 16;

}  // namespace

// A card 250 wide has an inner width of 238 and so a cover 148.75 high. The large picture is 238 *
// 0.66 - 1 = 156.08 wide, the two small ones 79.92 wide and 73.375 high, with 2 between
// neighbours. The texts then stack downwards, each placed from the bottom of the one before.
ProjectCardDelegate::Geometry ProjectCardDelegate::geometry(const QRectF& card) {
    Geometry g;
    const QRectF inner = card.adjusted(kProjectCardPad, kProjectCardPad, -kProjectCardPad, -kProjectCardPad);
    g.cover = QRectF(inner.left(), inner.top(), inner.width(), inner.width() / 1.6);
    const double first = g.cover.width() * 0.66 - 1;
    const double rest = g.cover.width() - first - 2;
    const double half = (g.cover.height() - 2) / 2;
    g.pictures[0] = QRectF(g.cover.left(), g.cover.top(), first, g.cover.height());
    g.pictures[1] = QRectF(g.cover.left() + first + 2, g.cover.top(), rest, half);
    g.pictures[2] = QRectF(g.cover.left() + first + 2, g.cover.top() + half + 2, rest, half);
    const double x = inner.left() + 6, w = inner.width() - 12;
    g.title = QRectF(x, g.cover.bottom() + 10, w, kTitle);
    g.subtitle = QRectF(x, g.title.bottom() + 2, w, kSubtitle);
    g.status = QRectF(x, g.subtitle.bottom() + 10, w, kStatus);
    // The button lies over the top right picture: on a card 250 wide at the origin it covers x 208
    // to 238 and y 12 to 42.
    g.deleteButton = QRectF(card.right() - 12 - 30, card.top() + 12, 30, 30);
    return g;
}

// The sum of geometry()'s heights, rounded up so that the last line keeps its margin: for 250 it
// is 6 + 148.75 + 10 + 18 + 2 + 16 + 10 + 16 + 6 + 6 = 238.75, so 239.
int ProjectCardDelegate::heightFor(int width) {
    return int(std::ceil(kProjectCardPad + (width - 2 * kProjectCardPad) / 1.6 + 10 + kTitle + 2 + kSubtitle + 10 + kStatus + 6 + kProjectCardPad));
}

// Both are kept by reference and not owned, so they have to outlive the delegate.
ProjectCardDelegate::ProjectCardDelegate(const BoardHandoff& handoff, Covers& covers, QObject* parent)
    : QStyledItemDelegate(parent), handoff_(handoff), covers_(covers) {}

QSize ProjectCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return size_; }

// Fills three wells whatever the number of covers, so a board with one picture still shows the
// full pattern. A picture that comes back null leaves its well bare until a later paint.
void ProjectCardDelegate::paintCover(QPainter* p, const Geometry& g, const std::vector<MediaItem>& covers,
                                     const QPalette& palette, const QWidget* widget) const {
    const QColor well = Planning::well().in(palette);
    const qreal ratio = widget ? widget->devicePixelRatioF() : 1.0;
    for (std::size_t i = 0; i < 3; ++i) {
        p->fillRect(g.pictures[i], well);
        if (i >= covers.size()) continue;
        // Asked for in device pixels: at a ratio of 2 the 79.92 by 73.375 picture is wanted at
        // 159.84 by 146.75.
        const QImage image = covers_.image(covers[i], g.pictures[i].size() * ratio);
        if (!image.isNull()) drawFilling(p, image, g.pictures[i]);
    }
}

// Works inwards from both ends: the shots text takes its width at the right first, then the mark
// and the words at the left share what remains up to `right`.
void ProjectCardDelegate::paintStatus(QPainter* p, const QRectF& line, const ProjectCard& card,
                                      const QPalette& palette) const {
    double right = line.right();
    if (card.shots) {
        const QFont f = Look::digitsFont(11.5);
        const double w = QFontMetricsF(f).horizontalAdvance(*card.shots);
        p->setFont(f);
        p->setPen(Planning::inkSoft().in(palette));
        p->drawText(QRectF(right - w, line.top(), w, line.height()), Qt::AlignRight | Qt::AlignVCenter, *card.shots);
        right -= w + 4;
    }
    double x = line.left();
    const QFont bold = planningFont(12, QFont::DemiBold);
    if (card.where == ProjectCard::Where::here) {
        p->setPen(QPen(Planning::inkFaint().in(palette), 1.5));
        p->setBrush(Qt::NoBrush);
        // The outline is 1.5 thick and centred on its path, so a 7.5 circle set in by 0.75 fills a
        // 9 by 9 box; the text starts 6 after it.
        p->drawEllipse(QRectF(x + 0.75, line.center().y() - 4.5 + 0.75, 7.5, 7.5));
        x += 9 + 6;
        p->setFont(bold);
        p->setPen(palette.color(QPalette::WindowText));
        const QString draft = HomeWords::draft();
        p->drawText(QRectF(x, line.top(), right - x, line.height()), Qt::AlignLeft | Qt::AlignVCenter, draft);
        x += QFontMetricsF(bold).horizontalAdvance(draft) + 6;
        // On a narrow card the shots and the draft word can use up the line; the width then stops
        // at 0 instead of going negative.
        const double room = std::max(0.0, right - x);
        const FittedText status = FittedText::fit(card.status, planningFont(12), room, 10);
        p->setFont(status.font);
        p->setPen(Planning::inkSoft().in(palette));
        p->drawText(QRectF(x, line.top(), room, line.height()), Qt::AlignLeft | Qt::AlignVCenter, status.text);
        return;
    }
    // Reached for both away and back: the two share the laptop mark and differ in the words of the
    // status.
    const QPixmap laptop = Look::tinted(QStringLiteral("laptopcomputer"), Planning::systemBlue(palette), 13);
    p->drawPixmap(QPointF(x, line.center().y() - 6.5), laptop);
    x += 13 + 6;
    // As the draft's line: smaller, then cut with "…", never clipped mid-letter.
    const double room = std::max(0.0, right - x);
    const FittedText status = FittedText::fit(card.status, bold, room, 10);
    // The font and the text come from one fit and belong together: the text was cut for this font,
    // which may be smaller than the one asked for.
    p->setFont(status.font);
    p->setPen(palette.color(QPalette::WindowText));
    p->drawText(QRectF(x, line.top(), room, line.height()), Qt::AlignLeft | Qt::AlignVCenter, status.text);
}

void ProjectCardDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The row is read straight from ProjectItems, so under another model, such as a proxy, nothing
    // is drawn.
    const auto* items = qobject_cast<const ProjectItems*>(index.model());
    const auto board = items ? items->board(index.row()) : nullptr;
    if (!board) return;
    // Written against the rows' stored moment and not the clock, so a repaint for a hover or a
    // scroll cannot change one card's "edited" wording while its neighbours keep theirs.
    const ProjectCard card = ProjectCard::of(*board, bool(handoff_.waiting(board->id)), items->writtenAt());
    // The window's palette: the view's own is the transparent one of its style sheet.
    const QPalette palette = option.widget ? option.widget->window()->palette() : option.palette;
    const QRectF r = QRectF(option.rect);
    const Geometry g = geometry(r);
    // The view uses one painter for its items, so the pen, brush and font set below are put back
    // at the end. The early return above comes before this, which keeps save and restore paired.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->fillRect(r, Planning::surface().in(palette));
    p->setPen(QPen(Planning::edge().in(palette), 0.5));
    p->setBrush(Qt::NoBrush);
    // Set in by half the pen's width, so the stroke stays inside the card; the focus ring below
    // does the same with 1 for its pen of 2.
    p->drawRect(r.adjusted(0.25, 0.25, -0.25, -0.25));
    if (option.state & QStyle::State_HasFocus) {
        p->setPen(QPen(Planning::systemBlue(palette), 2));
        p->drawRect(r.adjusted(1, 1, -1, -1));
    }
    paintCover(p, g, card.covers, palette, option.widget);

    const QFont titleFont = planningFont(14, QFont::DemiBold);
    p->setFont(titleFont);
    p->setPen((card.untitled ? Planning::inkSoft() : Planning::ink()).in(palette));
    // The line is shortened with the same font that was just set on the painter; with a different
    // one the cut would not match the drawn width.
    p->drawText(g.title, FittedText::leftInOwnDirection(card.title) | Qt::AlignVCenter | Qt::TextSingleLine,
                FittedText::elidedLine(card.title, titleFont, g.title.width()));
    const QFont subFont = planningFont(12);
    p->setFont(subFont);
    p->setPen(Planning::inkSoft().in(palette));
    p->drawText(g.subtitle, FittedText::leftInOwnDirection(card.subtitle) | Qt::AlignVCenter | Qt::TextSingleLine,
                FittedText::elidedLine(card.subtitle, subFont, g.subtitle.width()));
    paintStatus(p, g.status, card, palette);

    // Drawn last, so that the button lies on top of the cover.
    if (hovered_.isValid() && hovered_ == index) {
        QPainterPath button;
        button.addRoundedRect(g.deleteButton, 8, 8);
        p->fillPath(button, QColor(0, 0, 0, 140));
        const QPixmap trash = Look::tinted(QStringLiteral("trash"), Qt::white, 15);
        p->drawPixmap(QPointF(g.deleteButton.center().x() - 7.5, g.deleteButton.center().y() - 7.5), trash);
    }
    p->restore();
}

// Answers for the delete button's rectangle alone; elsewhere on the card the base class handles
// the event.
bool ProjectCardDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) {
    if (event->type() == QEvent::ToolTip && geometry(QRectF(option.rect)).deleteButton.contains(event->pos())) {
        QToolTip::showText(event->globalPos(), Look::plainTip(HomeWords::deleteTip()), view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

}  // namespace wendle
