/*
 * Paints a small capsule button that sizes itself to its word and has an on and an off look. A
 * click flips nothing by itself: the button is not checkable, so whoever hears the click decides
 * and calls setOn, which repaints. sizeHint and paintEvent use the same font and measures, and
 * must change together or the word no longer fits.
 */
#include "WendleUI/Video/GifTag.h"

#include "VeskarUI/Kit/Look.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Video/VideoSheetWords.h"

#include <QFontMetricsF>
#include <QPainter>

namespace wendle {

namespace {

constexpr double kGifTagHeight = 20;
constexpr double kGifTagPad = 7;
constexpr double kGifSymbol = 8.5;

QFont gifTagFont() { return planningFont(10.5, QFont::Bold); }

}  // namespace

GifTag::GifTag(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void GifTag::setOn(bool on) {
    if (on == on_) return;
    on_ = on;
    update();
}

QSize GifTag::sizeHint() const {
    const double text = QFontMetricsF(gifTagFont()).horizontalAdvance(VideoSheetWords::gif());
    // Pad 7, symbol 8.5, gap 3, the word, pad 7: a word 22.3 wide needs 47.8, rounded up to 48 so
    // its end is not cut.
    return QSize(static_cast<int>(std::ceil(2 * kGifTagPad + kGifSymbol + 3 + text)), static_cast<int>(kGifTagHeight));
}

void GifTag::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so the 1-wide outline lies wholly inside the widget.
    const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor blue = Planning::systemBlue(palette());
    const QColor ink = on_ ? QColor(Qt::white) : Planning::inkSoft().in(this);
    p.setPen(on_ ? Qt::NoPen : QPen(Planning::edge().in(this), 1));
    p.setBrush(on_ ? blue : Qt::transparent);
    p.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    // Set after the capsule is drawn, so a disabled tag fades only its symbol and word.
    if (!isEnabled()) p.setOpacity(0.5);
    const double symbolTop = (height() - kGifSymbol) / 2;
    p.drawPixmap(QPointF(kGifTagPad, symbolTop),
                 Look::tinted(on_ ? QStringLiteral("checkmark") : QStringLiteral("plus"), ink,
                              static_cast<int>(std::ceil(kGifSymbol)), devicePixelRatioF()));
    p.setPen(ink);
    p.setFont(gifTagFont());
    p.drawText(QRectF(kGifTagPad + kGifSymbol + 3, 0, width() - kGifTagPad - kGifSymbol - 3, height()),
               Qt::AlignLeft | Qt::AlignVCenter, VideoSheetWords::gif());
    if (hasFocus()) {
        p.setOpacity(1);
        p.setPen(QPen(on_ ? QColor(Qt::white) : blue, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        const QRectF ring = capsule.adjusted(2, 2, -2, -2);
        p.drawRoundedRect(ring, ring.height() / 2, ring.height() / 2);
    }
}

}  // namespace wendle
