/*
 * A budget block's button that opens and closes its customise panel, kept as a child item of the
 * block. follow() finds or makes it, passes on the ids and the appearance, and sets its place.
 * Clicks and keys end in open(), which makes the panel and keeps it in panel_; while that pointer
 * is set, the next click or key closes the panel and the face has its darker fill. The face is
 * drawn through picture_, so a change to what it shows has to go through redraw().
 */
#include "WendleUI/Budget/BudgetCustomiseButton.h"

#include "WendleUI/Budget/BudgetCustomise.h"
#include "WendleUI/Budget/BudgetItem.h"
#include "WendleUI/Budget/BudgetLook.h"
#include "WendleUI/Budget/BudgetWords.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QFocusEvent>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QPainter>

namespace wendle {

namespace {
// Side by side they give the width: 10 + 12 + 5 + the words + 10, so 37 plus the words.
constexpr double kCustomiseIcon = 12, kCustomisePad = 10, kCustomiseIconGap = 5;
}  // namespace

// The block holds no pointer to its button: it is looked up among the children at each call, so
// repeated calls keep one button and its open panel.
BudgetCustomiseButton* BudgetCustomiseButton::follow(BudgetItem* block, WendleModel* model, const QUuid& board,
                                                     const QUuid& section) {
    if (!block) return nullptr;
    BudgetCustomiseButton* button = nullptr;
    for (QGraphicsItem* child : block->childItems())
        if (auto* found = dynamic_cast<BudgetCustomiseButton*>(child)) button = found;
    if (!model) {
        delete button;
        return nullptr;
    }
    if (!button) button = new BudgetCustomiseButton(*model, block);
    button->board_ = board;
    button->section_ = section;
    // dark_ starts false, so a new button on a light block skips this and is drawn light anyway.
    if (button->dark_ != block->look().dark) {
        button->dark_ = block->look().dark;
        button->redraw();
    }
    // Right-aligned in the top row, centred in its height.
    const QPointF at(block->boundingRect().width() - BudgetItem::kPadding - button->width(),
                     BudgetItem::kPadding + (30 - kHeight) / 2);
    // The 30 is the height of the top row in BudgetItem.cpp: a button 22 high starts 4 below the
    // padding. Change the two together.
    if (button->pos() != at) button->setPos(at);
    return button;
}

// Depth first: a child is tested before its own children, and the first button met is returned.
BudgetCustomiseButton* BudgetCustomiseButton::within(const QGraphicsItem* holder) {
    if (!holder) return nullptr;
    for (QGraphicsItem* child : holder->childItems()) {
        if (auto* found = dynamic_cast<BudgetCustomiseButton*>(child)) return found;
        if (BudgetCustomiseButton* deeper = within(child)) return deeper;
    }
    return nullptr;
}

// The model is kept by reference, so it has to outlive the button.
BudgetCustomiseButton::BudgetCustomiseButton(WendleModel& model, QGraphicsItem* parent)
    : QGraphicsObject(parent), model_(model) {
    setToolTip(BudgetWords::customiseHelp());
    setCursor(Qt::PointingHandCursor);
    setAcceptedMouseButtons(Qt::LeftButton);
    setFlag(QGraphicsItem::ItemIsFocusable);
}

// A QPointer: it turns null by itself once the panel is deleted.
BudgetCustomise* BudgetCustomiseButton::panel() const { return panel_; }

// Measured once: the scene asks for the button's bounds at every frame of a pan.
double BudgetCustomiseButton::width() const {
    static const double measured =
        kCustomisePad + kCustomiseIcon + kCustomiseIconGap +
        QFontMetricsF(planningFont(12, QFont::Medium)).horizontalAdvance(BudgetWords::customise()) + kCustomisePad;
    return measured;
}

QRectF BudgetCustomiseButton::boundingRect() const { return QRectF(0, 0, width(), kHeight); }

// The picture is forgotten first; update() alone would let paint() show the old one again.
void BudgetCustomiseButton::redraw() {
    picture_.forget();
    update();
}

// From a picture of it while the scale stays: its words would be laid out at every frame of a pan.
void BudgetCustomiseButton::paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget* widget) {
    if (!picture_.paint(*p, boundingRect(), [this, widget](QPainter& q, const QRectF&) { paintFace(q, widget); }))
        paintFace(*p, widget);
}

void BudgetCustomiseButton::paintFace(QPainter& painter, QWidget* widget) {
    QPainter* p = &painter;
    const BudgetLook look = BudgetLook::forAppearance(dark_);
    p->setRenderHint(QPainter::Antialiasing);
    // Half a unit in, the 1 wide outline covers 0 to 1 and stays inside the bounds.
    const QRectF frame = boundingRect().adjusted(0.5, 0.5, -0.5, -0.5);
    p->setPen(QPen(look.hairline(), 1));
    p->setBrush(panel_ ? look.hairline() : look.well());
    p->drawRoundedRect(frame, 6, 6);
    if (hasFocus()) {
        p->setPen(QPen(look.accent(), 2));
        p->setBrush(Qt::NoBrush);
        p->drawRoundedRect(boundingRect().adjusted(1, 1, -1, -1), 5.5, 5.5);
    }
    // Without a widget, as when the scene is rendered into a picture, the symbol is made at scale
    // 1.
    const qreal scale = widget ? widget->devicePixelRatioF() : 1.0;
    const QRectF icon(kCustomisePad, (kHeight - kCustomiseIcon) / 2, kCustomiseIcon, kCustomiseIcon);
    const QPixmap symbol = BudgetLook::symbol(QStringLiteral("slider.horizontal.3"), look.ink(), int(kCustomiseIcon), scale);
    p->drawPixmap(icon, symbol, QRectF(QPointF(0, 0), QSizeF(symbol.size())));
    p->setPen(look.ink());
    p->setFont(planningFont(12, QFont::Medium));
    p->drawText(QRectF(icon.right() + kCustomiseIconGap, 0, width(), kHeight), Qt::AlignLeft | Qt::AlignVCenter,
                BudgetWords::customise());
}

// Accepted, since an item that ignores the press is not sent the release, where the click is acted
// on.
void BudgetCustomiseButton::mousePressEvent(QGraphicsSceneMouseEvent* event) { event->accept(); }

void BudgetCustomiseButton::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    event->accept();
    // Let go outside the button, the press does nothing.
    if (!boundingRect().contains(event->pos())) return;
    if (panel_) {
        panel_->close();
        return;
    }
    // The event carries the viewport; its parent is the view that was clicked, which matters when
    // several show the scene.
    open(event->widget() ? event->widget()->parentWidget() : nullptr);
}

// Space or Return opens the panel (or closes it, as a second click does).
void BudgetCustomiseButton::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter) {
        QGraphicsObject::keyPressEvent(event);
        return;
    }
    event->accept();
    // A key held down would otherwise open and close the panel over and over.
    if (event->isAutoRepeat()) return;
    if (panel_) {
        panel_->close();
        return;
    }
    // A key event names no view, so open() takes the scene's first; with no view at all panel_
    // stays null.
    open(nullptr);
    // Closed, the panel gives the keyboard back to the button.
    if (panel_) connect(panel_, &QObject::destroyed, this, [this] { setFocus(Qt::PopupFocusReason); });
}

// The focus ring is part of the picture, so gaining or losing focus needs redraw().
void BudgetCustomiseButton::focusInEvent(QFocusEvent* event) {
    QGraphicsObject::focusInEvent(event);
    redraw();
}

void BudgetCustomiseButton::focusOutEvent(QFocusEvent* event) {
    QGraphicsObject::focusOutEvent(event);
    redraw();
}

// Call it while no panel is open, as the click and key handlers do: panel_ is overwritten here.
void BudgetCustomiseButton::open(QWidget* view) {
    auto* shown = qobject_cast<QGraphicsView*>(view);
    if (!shown && scene() && !scene()->views().isEmpty()) shown = scene()->views().front();
    if (!shown) return;
    const QRectF place = mapRectToScene(boundingRect());
    // Both corners go through the view, so the rectangle has the button's place and size on screen
    // at the present zoom and scroll.
    const QRect onScreen(shown->viewport()->mapToGlobal(shown->mapFromScene(place.topLeft())),
                         shown->viewport()->mapToGlobal(shown->mapFromScene(place.bottomRight())));
    panel_ = new BudgetCustomise(model_, board_, section_, shown);
    // Closing must delete the panel, as that is what clears panel_; a panel merely hidden would
    // take the next click as a second close.
    panel_->setAttribute(Qt::WA_DeleteOnClose);
    // QPointers are cleared before destroyed is sent, so this redraw already sees the panel as
    // closed. With the button as context, the connection ends if the button goes first.
    connect(panel_, &QObject::destroyed, this, [this] { redraw(); });
    panel_->showUnder(onScreen);
    redraw();
}

}  // namespace wendle
