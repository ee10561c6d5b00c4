/*
 * Draws one shot's picture in a centred 16:9 well and turns clicks, keys and photo drops on it
 * into picture edits. setShot stores a copy of the shot, which painting, the menus and the edits
 * all read. The two corner buttons are not child widgets: cropRect and changeRect work out their
 * places from the hover flag and the stored frame, and painting and presses ask the same two
 * functions, so what is drawn is what can be hit. Edits go to the model by shot id and leave the
 * stored copy alone, so a new picture shows after the next setShot.
 */
#include "WendleUI/ShotList/ShotFrame.h"
#include "WendleUI/Small/CopyDrop.h"

#include "WendleModel/FileKinds.h"
#include "WendleModel/Shots/BoardShots.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/HomeView/Covers.h"
#include "WendleUI/ShotGrid/FrameButtonStyle.h"
#include "WendleUI/ShotGrid/ShotImageChange.h"
#include "WendleUI/ShotGrid/ShotPicture.h"
#include "WendleUI/ShotList/ShotListWords.h"
#include "WendleUI/ShotList/ShotSymbols.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>

namespace wendle {

ShotFrame::ShotFrame(ShotListContext& context, bool big, QWidget* parent)
    : QWidget(parent), context_(context), big_(big) {
    setAcceptDrops(true);
    setMouseTracking(true);
    // Not on a click: a click picks the shot around it.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(ShotListWords::frameWell());
    if (big) {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    } else {
        // 78 / (16/9) is 43.875, rounded up to 44 so that the full width of the well still fits.
        setFixedSize(int(kRowWellWidth), int(std::ceil(kRowWellWidth / kShape)));
    }
    // paintEvent draws the placeholder when covers has no image to give; this repaint makes it ask
    // again once one lands. The signal is not filtered, so a landing repaints each frame connected
    // to the same covers.
    connect(&context.covers, &Covers::landed, this, qOverload<>(&QWidget::update));
}

void ShotFrame::setShot(const Shot& shot) {
    // Compared before shot_ is overwritten, or the two would always be equal. The copy is replaced
    // even when the frame is the same, because the menus and edits use the rest of the shot.
    const bool redraw = !(shot.frame == shot_.frame);
    shot_ = shot;
    if (redraw) update();
}

int ShotFrame::heightForWidth(int width) const { return int(std::round(width / kShape)); }

QSize ShotFrame::sizeHint() const {
    return big_ ? QSize(230, heightForWidth(230)) : QSize(int(kRowWellWidth), int(std::ceil(kRowWellWidth / kShape)));
}

QRectF ShotFrame::well() const {
    // The 16:9 shape that fits the space given, centred.
    const QSizeF fitted = QSizeF(kShape, 1).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    // In a 230 x 129 widget the height is the limit: the well is 229.33 wide and starts 0.33 from
    // the left edge.
    return QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

QRectF ShotFrame::cropRect() const {
    // An empty rectangle stands for "hidden". It contains no point, so mousePressEvent needs no
    // hover test of its own.
    if (!shot_.frame || !over_) return {};
    const QRectF w = well();
    const double inset = big_ ? 7 : 3;
    return QRectF(w.right() - inset - FrameButtonStyle::kWidth, w.bottom() - inset - FrameButtonStyle::kHeight,
                  FrameButtonStyle::kWidth, FrameButtonStyle::kHeight);
}

QRectF ShotFrame::changeRect() const {
    const QRectF crop = cropRect();
    if (crop.isNull()) return {};
    const QRectF change = ShotImageChange::rect(QPointF(0, crop.top()));
    // The shift counts from x 0, the x passed to rect. A button 60 wide starting there, with
    // crop's left at 190, moves by 126 and ends at 186, 4 short of crop; the two are centred on
    // one line.
    return change.translated(crop.left() - 4 - change.width(), crop.center().y() - change.center().y());
}

void ShotFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF area = well();
    p.setClipRect(area);
    p.fillRect(area, dropOn_ ? Planning::pickFill().in(this) : Planning::well().in(this));
    QImage image;
    // Asked for in device pixels: a 78 wide well on a screen with ratio 2 asks for 156.
    if (shot_.frame) image = context_.covers.image(*shot_.frame, area.size() * devicePixelRatioF());
    // A null image means either no frame or a picture not available yet; both get the placeholder.
    if (!image.isNull()) {
        ShotPicture::paint(p, area, image, *shot_.frame);
    } else {
        const QColor faint = Planning::inkFaint().in(this);
        const int side = big_ ? 18 : 12;
        const QPixmap symbol = ShotSymbols::tinted(QStringLiteral("photo.badge.plus"), faint, side, devicePixelRatioF());
        if (big_) {
            const QFont font = planningFont(11.5);
            const double textHeight = QFontMetricsF(font).height();
            // Symbol, gap of 4 and text are centred as one block: with 18 for the symbol and 14
            // for the text, 36 in all, it starts 18 above the middle.
            const double top = area.center().y() - (side + 4 + textHeight) / 2;
            p.drawPixmap(QRectF(area.center().x() - side / 2.0, top, side, side), symbol, QRectF(symbol.rect()));
            p.setFont(font);
            p.setPen(faint);
            p.drawText(QRectF(area.left(), top + side + 4, area.width(), textHeight), Qt::AlignCenter,
                       ShotListWords::dropAFrame());
        } else {
            p.drawPixmap(QRectF(area.center() - QPointF(side / 2.0, side / 2.0), QSizeF(side, side)), symbol,
                         QRectF(symbol.rect()));
        }
    }
    if (hasFocus()) {
        p.setPen(QPen(Planning::systemBlue(palette()), 2));
        p.setBrush(Qt::NoBrush);
        // A pen 2 wide reaches 1 to each side of its line, so the inset of 1 keeps the whole ring
        // inside the clip.
        p.drawRect(area.adjusted(1, 1, -1, -1));
    }
    if (const QRectF crop = cropRect(); !crop.isNull()) {
        ShotImageChange::paint(p, changeRect());
        FrameButtonStyle::paint(p, crop, QString(), false);
        const QPixmap mark = ShotSymbols::tinted(QStringLiteral("crop"), Qt::white, 12, devicePixelRatioF());
        p.drawPixmap(QRectF(crop.center() - QPointF(6, 6), QSizeF(12, 12)), mark, QRectF(mark.rect()));
    }
}

void ShotFrame::enterEvent(QEnterEvent* event) {
    over_ = true;
    setToolTip(shot_.frame ? ShotListWords::cropHelp() : QString());
    update();
    QWidget::enterEvent(event);
}

void ShotFrame::leaveEvent(QEvent* event) {
    over_ = false;
    update();
    QWidget::leaveEvent(event);
}

void ShotFrame::mousePressEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    if (event->button() == Qt::LeftButton && changeRect().contains(at)) {
        QMenu* menu = ShotImageChange::menu(context_.model, context_.board, shot_, kShape, context_.askForPhoto, this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // popup returns at once, so the menu must delete itself on closing.
        menu->popup(mapToGlobal(changeRect().bottomLeft().toPoint()));
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && cropRect().contains(at)) {
        context_.model.shots().reframeShot(shot_.id, kShape, context_.board);
        event->accept();
        return;
    }
    // The row or tile around it picks the shot.
    event->ignore();
}

void ShotFrame::popUpMenu(QPoint at) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("shotFrameMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    ShotImageMenu::fill(*menu, context_.model, context_.board, shot_, kShape, context_.askForPhoto);
    menu->popup(at);
}

void ShotFrame::contextMenuEvent(QContextMenuEvent* event) {
    // From the keyboard there is no pointer place to rely on, so the menu opens at the well's
    // lower left corner.
    popUpMenu(event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(well().bottomLeft().toPoint())
                                                             : event->globalPos());
    event->accept();
}

void ShotFrame::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // The keypad's Enter carries KeypadModifier and must still count. With Shift, Ctrl or Alt
        // held the key goes on to QWidget.
        if (event->modifiers() & ~Qt::KeypadModifier) break;
        popUpMenu(mapToGlobal(well().bottomLeft().toPoint()));
        event->accept();
        return;
    default: break;
    }
    QWidget::keyPressEvent(event);
}

QString ShotFrame::photoIn(const QMimeData& data) {
    for (const QUrl& url : data.urls())
        if (FileKinds::isFile(url, FileKinds::Kind::photo)) return url.toLocalFile();
    return {};
}

void ShotFrame::setDropOn(bool on) {
    if (on == dropOn_) return;
    dropOn_ = on;
    update();
}

void ShotFrame::dragEnterEvent(QDragEnterEvent* event) {
    // Anything but a photo file (a dragged shot, say) is the zone around it's.
    if (!event->mimeData()->hasUrls() || photoIn(*event->mimeData()).isEmpty() || !acceptAsCopy(event)) return;
    // Reached only for a drag holding a photo and accepted as a copy, so dropOn_ also tells
    // dragMoveEvent that the drag is this well's, without testing the files at every move.
    setDropOn(true);
}

void ShotFrame::dragMoveEvent(QDragMoveEvent* event) {
    if (!dropOn_) return event->ignore();
    acceptAsCopy(event);
}

void ShotFrame::dragLeaveEvent(QDragLeaveEvent*) { setDropOn(false); }

void ShotFrame::dropEvent(QDropEvent* event) {
    // Qt sends no leave event after a drop, so the highlight is cleared here, before any early
    // return.
    setDropOn(false);
    const QString photo = photoIn(*event->mimeData());
    if (photo.isEmpty() || !acceptAsCopy(event)) return event->ignore();
    context_.model.shots().dropShotFrame(shot_.id, photo, kShape, context_.board);
}

}  // namespace wendle
