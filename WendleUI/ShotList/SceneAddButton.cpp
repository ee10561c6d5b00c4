/*
 * Paints the button that closes a scene and ties it to the scene's index, which decides both where
 * a new shot's draft belongs and where a dropped shot lands. The index starts at -1, so setIndex
 * must be called before the button is of use; in the row style that call also brings the text.
 */
#include "WendleUI/ShotList/SceneAddButton.h"

#include "WendleModel/Shots/BoardShots.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/ShotList/ShotDropZones.h"
#include "WendleUI/ShotList/ShotListWords.h"
#include "WendleUI/ShotList/ShotSymbols.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/ReturnPress.h"

#include <QPainter>

namespace wendle {

SceneAddButton::SceneAddButton(ShotListContext& context, Style style, QWidget* parent)
    : QAbstractButton(parent), context_(context), style_(style) {
    setObjectName(style == Style::row ? QStringLiteral("addShotRow") : QStringLiteral("addShotTile"));
    setCursor(Qt::PointingHandCursor);
    setFont(planningFont(12.5, QFont::Medium));
    if (style == Style::row) {
        setFixedHeight(36);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedHeight(150);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setText(ShotListWords::addAShot());
    }
    connect(this, &QAbstractButton::clicked, this,
            [this] { context_.model.shots().setAddShot(AddShotDraft(context_.board, index_)); });
    ReturnPress::on(this);
    context.drops.attach(this, [this] { return ShotDropTarget::end(index_); }, true);
    connect(&context.drops, &ShotDropZones::moved, this, [this] { update(); });
}

void SceneAddButton::setIndex(int index) {
    if (index == index_) return;
    index_ = index;
    if (style_ == Style::row) setText(ShotListWords::addAShotToScene(index));
    update();
}

// Repeats the heights fixed in the constructor; change them together.
QSize SceneAddButton::sizeHint() const { return QSize(230, style_ == Style::row ? 36 : 150); }

void SceneAddButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Off (a board that is only read here), it keeps its place without the accent that invites a click.
    const QColor blue = isEnabled() ? Planning::systemBlue(palette()) : Planning::inkFaint().in(this);
    const bool marked = context_.drops.shows(ShotDropTarget::end(index_));
    const qreal dpr = devicePixelRatioF();
    p.setFont(font());
    p.setPen(blue);
    if (style_ == Style::row) {
        const QPixmap plus = ShotSymbols::tinted(QStringLiteral("plus"), blue, 12, dpr);
        p.drawPixmap(QRectF(12, (height() - 12) / 2.0, 12, 12), plus, QRectF(plus.rect()));
        // The text starts at 30, past the plus, and 42 off the width leaves 12 free at the right.
        p.drawText(QRectF(30, 0, width() - 42, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
        if (marked) p.fillRect(QRectF(0, 0, width(), 2), blue);
        if (hasFocus()) p.fillRect(QRectF(0, height() - 2, width(), 2), blue);
        return;
    }
    const QFontMetricsF metrics(font());
    // Centres plus, gap and text as one group: with text 16 high the group is 40, so in 150 it
    // starts at 55 and the text at 79.
    const double top = (height() - (18 + 6 + metrics.height())) / 2;
    const QPixmap plus = ShotSymbols::tinted(QStringLiteral("plus"), blue, 18, dpr);
    p.drawPixmap(QRectF((width() - 18) / 2.0, top, 18, 18), plus, QRectF(plus.rect()));
    p.drawText(QRectF(0, top + 24, width(), metrics.height()), Qt::AlignCenter, text());
    QPen dashes(marked || hasFocus() ? blue : Planning::edge().in(this), 1.5);
    // Dash lengths count in pen widths, so dividing by 1.5 gives dashes of 5 and gaps of 4.
    dashes.setDashPattern({5 / 1.5, 4 / 1.5});
    p.setPen(dashes);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75));
}

}  // namespace wendle
