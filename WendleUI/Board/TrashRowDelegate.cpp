/*
 * Draws a trash row and runs its button without a real widget in each line. paint() and
 * editorEvent() both take the button's place from buttonRect(), so the area drawn is the area that
 * reacts. A left press there stores the row in pressed_, and a release on the same row's button
 * emits putBack; Space emits it directly. puttingBack_ governs both the button's look and whether
 * the signal is sent.
 */
#include "WendleUI/Board/TrashRowDelegate.h"

#include "VeskarUI/Kit/FittedText.h"
#include "VeskarUI/Kit/Look.h"
#include "WendleUI/Board/TrashList.h"
#include "WendleUI/Board/TrashWords.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Small/FillImage.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QApplication>
#include <algorithm>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace wendle {

namespace {

constexpr int kTrashPad = 8;
constexpr int kGap = 12;
const QSize kThumb = TrashList::kThumbnail;

}  // namespace

// Callers must pass the same font for drawing and for hit testing, since the words' width sets the
// button's width. It is centred on the thumbnail, not on the line: a button 24 high starts 8 + (42
// - 24) / 2 = 17 pixels below the line's top.
QRect TrashRowDelegate::buttonRect(const QRect& line, const QFont& font) {
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(TrashWords::putBack()) + 24;
    const int height = std::max(24, metrics.height() + 8);
    return QRect(line.right() - width, line.top() + kTrashPad + (kThumb.height() - height) / 2, width, height);
}

// The height is the same for every row, which the sheet's list relies on when it turns on uniform
// item sizes.
QSize TrashRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return QSize(option.rect.width(), kRowHeight);
}

void TrashRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QPalette& palette = option.palette;
    const QWidget* widget = option.widget;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRect line = option.rect;
    const QRect thumb(line.left(), line.top() + kTrashPad, kThumb.width(), kThumb.height());
    const QImage picture = index.data(TrashList::pictureRole).value<QImage>();
    if (!picture.isNull()) {
        drawFilling(p, picture, thumb);
    } else {
        p->fillRect(thumb, Planning::well().in(palette));
        const qreal ratio = widget ? widget->devicePixelRatioF() : 1.0;
        const QPixmap symbol =
            Look::tinted(index.data(TrashList::symbolRole).toString(), Planning::inkSoft().in(palette), 16, ratio);
        p->drawPixmap(QRectF(thumb.center().x() - 7.5, thumb.center().y() - 7.5, 16, 16), symbol, symbol.rect());
    }

    const QFont buttonFont = option.font;
    const QRect button = buttonRect(line, buttonFont);
    // QRect::right() is the last pixel inside the rectangle, hence the + 1: with the line at 0,
    // the thumbnail ends at 55 and the text starts at 68.
    const int textLeft = thumb.right() + 1 + kGap;
    // Held at 0 so that a very narrow line cannot give a negative width.
    const int textWidth = std::max(0, button.left() - kGap - textLeft);
    const QFont titleFont = planningFont(13, QFont::Medium);
    const QFont dateFont = planningFont(11.5);
    const int titleHeight = QFontMetrics(titleFont).height();
    const int dateHeight = QFontMetrics(dateFont).height();
    // Title, a gap of 2 and date are centred as one block on the thumbnail: heights of 16 and 14
    // start it 16 pixels above the centre.
    const int top = thumb.center().y() - (titleHeight + 2 + dateHeight) / 2;
    p->setFont(titleFont);
    p->setPen(Planning::ink().in(palette));
    // One line whatever breaks the words hold (a note pasted with line separators kept as typed).
    const QString title = FittedText::elidedLine(index.data().toString(), titleFont, textWidth);
    p->drawText(QRect(textLeft, top, textWidth, titleHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
    p->setFont(dateFont);
    p->setPen(Planning::inkSoft().in(palette));
    p->drawText(QRect(textLeft, top + titleHeight + 2, textWidth, dateHeight), Qt::AlignLeft | Qt::AlignVCenter,
                index.data(TrashList::deletedRole).toString());

    QStyleOptionButton push;
    // initFrom() fills in the state, rectangle and palette of the whole list, so the button's own
    // values have to be set after it.
    if (widget) push.initFrom(widget);
    push.palette = palette;
    push.rect = button;
    push.text = TrashWords::putBack();
    push.fontMetrics = QFontMetrics(buttonFont);
    push.state = QStyle::State_Raised;
    if (puttingBack_) push.state |= QStyle::State_Enabled;
    else push.palette.setCurrentColorGroup(QPalette::Disabled);
    // Follows pressed_ alone, so the button is drawn sunken even when the pointer has slid off it.
    if (pressed_ == index) push.state |= QStyle::State_Sunken;
    // The current line's button has the keyboard while the list has it.
    if ((option.state & QStyle::State_HasFocus) && widget && widget->hasFocus()) push.state |= QStyle::State_HasFocus;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &push, p, widget);

    // The divider takes the bottom pixel of the line, the + 1 in kRowHeight.
    p->fillRect(QRect(line.left(), line.bottom(), line.width(), 1), Planning::rule().in(palette));
    p->restore();
}

bool TrashRowDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !buttonRect(option.rect, option.font).contains(mouse->position().toPoint()))
            return false;
        // While the button is off the press is still consumed, but no row is stored, so the
        // release that follows cannot emit.
        if (puttingBack_) pressed_ = index;
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Both answers are worked out before pressed_ is cleared. Releasing on another row, or
        // beside the button, drops the press without a signal but still counts as handled.
        const bool hit = pressed_ == index && buttonRect(option.rect, option.font).contains(mouse->position().toPoint());
        const bool ours = pressed_.isValid();
        // Cleared before the signal, because putting a thing back can change the rows while the
        // slot runs.
        pressed_ = QModelIndex();
        if (hit && puttingBack_) emit putBack(index);
        return ours;
    }
    case QEvent::KeyPress:
        // Space is consumed even while the button is off; other keys are left to the view.
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Space) return false;
        if (puttingBack_) emit putBack(index);
        return true;
    default:
        return false;
    }
}

}  // namespace wendle
