/*
 * Draws a scene's heading and places the keyboard stops over its title and its add button. show()
 * takes in a new state, and the three rectangles are worked out from that state on demand: the
 * title's from the label's and the add button's. Painting, hover help and the stops use the same
 * rectangles, so they stay in line.
 */
#include "WendleUI/ShotGrid/SceneHeadingItem.h"

#include "WendleUI/ShotGrid/ShotGridButton.h"
#include "WendleUI/ShotGrid/ShotGridTones.h"
#include "WendleUI/ShotGrid/ShotGridWords.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QFontMetricsF>
#include <QGraphicsSceneHoverEvent>
#include <QPainter>

namespace wendle {

namespace {

QFont sceneLabelFont() { return planningFont(10.5, QFont::Bold, 0.5); }
QFont sceneAddFont() { return planningFont(11, QFont::Medium); }
constexpr double kSceneRowHeight = 18;

}  // namespace

SceneHeadingItem::SceneHeadingItem(QGraphicsItem* parent)
    : QGraphicsItem(parent), titleStop_(new ShotGridButton(this)), addStop_(new ShotGridButton(this)) {
    // The drawing is kept between paints, so a changed look needs the update() in show().
    setCacheMode(DeviceCoordinateCache);
    setAcceptedMouseButtons(Qt::NoButton);  // the canvas routes the presses
    setAcceptHoverEvents(true);
}

void SceneHeadingItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event) {
    QString text;
    if (!shown_.readOnly && titleRect().contains(event->pos())) text = ShotGridWords::renameHelp();
    // Needs no read-only test: addRect() is empty then and contains no point.
    if (addRect().contains(event->pos())) text = ShotGridWords::addShotHelp();
    if (toolTip() != text) setToolTip(text);
}

QFont SceneHeadingItem::titleFont() { return planningFont(12.5, QFont::DemiBold); }

bool SceneHeadingItem::show(Shown shown) {
    if (shown == shown_) return false;
    // Has to run before shown_ is replaced, because boundingRect() reads its size and the scene
    // needs the old bounds first.
    if (shown.size != shown_.size) prepareGeometryChange();
    shown_ = std::move(shown);
    if (shown_.readOnly) setToolTip(QString());
    // An empty area hides the stop, which also takes it out of keyStops(). addRect() comes back
    // empty by itself when read-only.
    titleStop_->place(shown_.readOnly ? QRectF() : titleRect());
    addStop_->place(addRect());
    update();
    return true;
}

std::vector<QGraphicsItem*> SceneHeadingItem::keyStops() const {
    std::vector<QGraphicsItem*> stops;
    for (ShotGridButton* stop : {titleStop_, addStop_})
        if (stop->isVisible()) stops.push_back(stop);
    return stops;
}

QRectF SceneHeadingItem::boundingRect() const { return QRectF(QPointF(0, 0), shown_.size); }

QRectF SceneHeadingItem::labelRect() const {
    // Centres the 18 high row together with the 3 below it that end in the line: a height of 31
    // puts the top at 5.
    const double top = (shown_.size.height() - kSceneRowHeight - 3) / 2;
    const double w = QFontMetricsF(sceneLabelFont()).horizontalAdvance(ShotGridWords::sceneLabel(shown_.index)) + 2;
    return QRectF(0, top, w, kSceneRowHeight);
}

QRectF SceneHeadingItem::addRect() const {
    if (shown_.readOnly) return {};
    const double w = QFontMetricsF(sceneAddFont()).horizontalAdvance(ShotGridWords::addShot()) + 16;
    const QRectF label = labelRect();
    return QRectF(shown_.size.width() - w, label.top(), w, kSceneRowHeight);
}

QRectF SceneHeadingItem::titleRect() const {
    const QRectF label = labelRect();
    const QRectF add = addRect();
    // In a 400 wide heading with a 60 wide label and a 90 wide add button, the title runs from 68
    // to 302. Read-only it reaches to 8 short of the heading's edge, and when there is no room its
    // width stops at 0.
    const double right = (add.isNull() ? shown_.size.width() : add.left()) - 8;
    return QRectF(label.right() + 8, label.top(), std::max(0.0, right - label.right() - 8), kSceneRowHeight);
}

void SceneHeadingItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    QPainter& p = *painter;
    const bool look = shown_.dark;
    const QRectF label = labelRect();
    p.setFont(sceneLabelFont());
    p.setPen(shotGridTone(Planning::inkSoft(), look));
    p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, ShotGridWords::sceneLabel(shown_.index));
    const bool empty = shown_.title.isEmpty();
    // The editor stands over the title while it is typed in; read-only an
    // untitled scene shows no prompt for a title.
    if ((!shown_.typing || shown_.readOnly) && !(empty && shown_.readOnly)) {
        p.setFont(titleFont());
        p.setPen(shotGridTone(empty ? Planning::inkFaint() : Planning::ink(), look));
        const QRectF title = titleRect();
        const QString words = empty ? ShotGridWords::nameScene() : shown_.title;
        p.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(titleFont()).elidedText(words, Qt::ElideRight, title.width()));
    }
    if (const QRectF add = addRect(); !add.isNull()) {
        const QColor blue = shotGridBlue();
        p.setPen(QPen(blue, 1.3));
        const QPointF c(add.left() + 5, add.center().y());
        p.drawLine(c + QPointF(-4, 0), c + QPointF(4, 0));
        p.drawLine(c + QPointF(0, -4), c + QPointF(0, 4));
        p.setFont(sceneAddFont());
        // The words start 14 in, clear of the plus; the 16 added to the text's width in addRect()
        // covers this and leaves 2 over.
        p.drawText(add.adjusted(14, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, ShotGridWords::addShot());
    }
    p.fillRect(QRectF(0, label.bottom() + 3 - 0.5, shown_.size.width(), 0.5), shotGridTone(Planning::edge(), look));
}

}  // namespace wendle
