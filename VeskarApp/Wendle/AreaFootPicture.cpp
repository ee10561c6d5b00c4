/*
 * Paints a still picture of a sidebar's foot. The constructor makes a real settings row and a real
 * area switch that are never put on screen; each paint sizes them to the card, gives them this
 * widget's palette, renders them to pixmaps and places those. The label, word mark and bars are
 * laid out from the top down, the switch and row from the bottom up, so the fixed height has to
 * hold both groups.
 */
#include "VeskarApp/Wendle/AreaFootPicture.h"

#include "VeskarApp/Wendle/WendleIntroParts.h"
#include "VeskarUI/Kit/Look.h"
#include "WendleUI/Chrome/SidebarRow.h"
#include "WendleUI/HomeView/HomeWords.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTextDocument>

namespace {

constexpr int footPictureHeight = 230;
constexpr int footPicturePadding = 10;
constexpr int footPictureInset = 4;

QColor footPrimary(const QPalette& palette, double opacity) { return Look::ink(palette, opacity); }

// The widget as it draws itself, on a clear picture at the screen's scale.
QPixmap footPictureOf(QWidget& widget, qreal scale) {
    // The pixmap holds real screen pixels but is drawn in logical ones: at scale 2, a 200 by 30
    // widget gives 400 by 60 pixels and still covers 200 by 30.
    QPixmap picture(widget.size() * scale);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground leaves the widget's backdrop clear, so the card
    // shows through.
    widget.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

}  // namespace

AreaFootPicture::AreaFootPicture(bool planning, const QString& accessibleLabel, QWidget* parent)
    : QWidget(parent), planning_(planning) {
    setObjectName(planning ? QStringLiteral("planningFoot") : QStringLiteral("offloadFoot"));
    setAccessibleName(accessibleLabel);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Drawn, never shown: the same settings row and switch the sidebars end in.
    row_ = std::make_unique<wendle::SidebarRow>(
        wendle::SidebarRow::Facts{QStringLiteral("gearshape"), wendle::HomeWords::settings()}, [] {});
    switch_ = std::make_unique<wendle::AreaSwitch>(planning ? wendle::AreaSwitch::Area::veskar
                                                            : wendle::AreaSwitch::Area::wendle,
                                                   [] {});
}

// Defined here because the header only forward-declares SidebarRow, and unique_ptr needs the full
// type to delete it.
AreaFootPicture::~AreaFootPicture() = default;

QSize AreaFootPicture::sizeHint() const { return {220, footPictureHeight}; }
QSize AreaFootPicture::minimumSizeHint() const { return {160, footPictureHeight}; }

void AreaFootPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    // Half of the 0.5 px pen falls outside the path, so the quarter-pixel inset keeps the outline
    // within the widget.
    const QRectF frame = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    QPainterPath card;
    card.addRoundedRect(frame, 10, 10);
    p.fillPath(card, footPrimary(colours, 0.035));
    p.setPen(QPen(footPrimary(colours, 0.10), 0.5));
    p.drawPath(card);

    const double left = footPicturePadding, inner = width() - 2 * footPicturePadding;
    double y = footPicturePadding;
    // The label.
    QFont label = Look::font(10.5, QFont::Bold);
    label.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    p.setFont(label);
    p.setPen(Look::ink(colours, Look::secondary));
    const QFontMetricsF labelMetrics(label);
    p.drawText(QPointF(left + footPictureInset, y + labelMetrics.ascent()),
               planning_ ? QStringLiteral("IN WENDLE") : QStringLiteral("IN VESKAR"));
    y += labelMetrics.height() + 6;
    // The word mark.
    QTextDocument mark;
    mark.setDocumentMargin(0);
    mark.setDefaultFont(Look::font(15, QFont::Black));
    mark.setHtml(QStringLiteral("<span style=\"color:%1\">%2</span>")
                     .arg(colours.color(QPalette::WindowText).name(QColor::HexArgb),
                          planning_ ? WendleIntroParts::wendleMark(*this) : WendleIntroParts::veskarMark(*this)));
    // The document draws from its own origin, so the painter is moved there and then put back for
    // the bars.
    p.save();
    p.translate(left + footPictureInset, y);
    mark.drawContents(&p);
    p.restore();
    y += mark.size().height() + 2 + 6;
    // Three placeholder bars.
    const double room = inner - 2 * footPictureInset;
    p.setPen(Qt::NoPen);
    p.setBrush(footPrimary(colours, 0.08));
    // Shares of the room inside the insets: at a width of 220, room is 192 and the bars are 144,
    // 105.6 and 134.4 wide.
    for (double share : {0.75, 0.55, 0.70}) {
        p.drawRoundedRect(QRectF(left + footPictureInset, y, room * share, 8), 4, 4);
        y += 8 + 6;
    }

    // From the foot up: the ringed switch, then the settings row above it.
    const QSize switchSize(static_cast<int>(inner) - 4, switch_->sizeHint().height());
    switch_->resize(switchSize);
    switch_->setPalette(colours);
    // The extra 2 px on each side is room for the ring, whose outer edge then meets the padding
    // exactly.
    const QPointF switchAt(left + 2, height() - footPicturePadding - 2 - switchSize.height());
    const QSize rowSize(static_cast<int>(inner), row_->sizeHint().height());
    row_->resize(rowSize);
    row_->setPalette(colours);
    // Leaves 2 px for the ring and a 6 px gap above it.
    const QPointF rowAt(left, switchAt.y() - 2 - 6 - rowSize.height());
    p.drawPixmap(rowAt, footPictureOf(*row_, devicePixelRatioF()));
    p.drawPixmap(switchAt, footPictureOf(*switch_, devicePixelRatioF()));
    // The ring: 2 px out from the switch, stroked inside in the system blue.
    const QRectF ring = QRectF(switchAt, QSizeF(switchSize)).adjusted(-2, -2, 2, 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Look::systemBlue(colours), 2.5));
    // Insetting by half the 2.5 px pen keeps the stroke inside the ring's bounds; its outer
    // corners come to 10.75 + 1.25 = 12.
    p.drawRoundedRect(ring.adjusted(1.25, 1.25, -1.25, -1.25), 10.75, 10.75);
}
