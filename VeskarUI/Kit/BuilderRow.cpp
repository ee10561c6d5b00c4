/*
 * Fades a row's actions through one opacity effect, driven by two flags: one set by enter and
 * leave events, the other from the application's focus signal. Either change ends in showActions,
 * so the actions never leave the layout. The hover flag alone also tints the background.
 */
#include "VeskarUI/Kit/BuilderRow.h"

#include "VeskarUI/Kit/Look.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

BuilderRow::BuilderRow(int depth, QWidget* content, QWidget* parent)
    : QWidget(parent), content_(content), actions_(new QWidget(this)), actionRow_(new QHBoxLayout(actions_)) {
    setObjectName(QStringLiteral("builderRow"));
    setAttribute(Qt::WA_Hover);
    setMinimumHeight(34);
    actionRow_->setContentsMargins(0, 0, 0, 0);
    actionRow_->setSpacing(2);
    auto* fade = new QGraphicsOpacityEffect(actions_);
    actions_->setGraphicsEffect(fade);
    auto* row = new QHBoxLayout(this);
    // With this margin, content at depth 2 starts at 6 + 2 * 18 + 8 = 50 px.
    row->setContentsMargins(6, 0, 6, 0);
    row->setSpacing(8);
    // The indent and the gap after it (a spacing item takes no layout spacing of its own).
    row->addSpacing(depth * 18 + 8);
    content->setParent(this);
    row->addWidget(content);
    row->addStretch(1);
    row->addWidget(actions_);
    // Must follow setGraphicsEffect, since showActions uses the effect without a null check.
    setHover(false);
    // An action the keyboard is on shows, as it does under the pointer (a
    // window the keyboard has not moved in draws its focus nowhere).
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        const bool focused =
            now && actions_->isAncestorOf(now) && now->window()->testAttribute(Qt::WA_KeyboardFocusChange);
        // Focus moving between two actions of the same row changes nothing.
        if (focused == actionFocused_) return;
        actionFocused_ = focused;
        showActions();
    });
}

// Qt would drop the connection only in QObject's destructor, after QWidget's has deleted the
// children; until then the lambda could still run and read members already destroyed.
BuilderRow::~BuilderRow() { disconnect(focusWatch_); }

void BuilderRow::addAction(QWidget* action) {
    action->setParent(actions_);
    actionRow_->addWidget(action);
}

void BuilderRow::setHover(bool hover) {
    hover_ = hover;
    showActions();
    update();
}

void BuilderRow::showActions() {
    static_cast<QGraphicsOpacityEffect*>(actions_->graphicsEffect())->setOpacity(hover_ || actionFocused_ ? 1.0 : 0.0);
}

void BuilderRow::enterEvent(QEnterEvent* event) {
    setHover(true);
    QWidget::enterEvent(event);
}

void BuilderRow::leaveEvent(QEvent* event) {
    setHover(false);
    QWidget::leaveEvent(event);
}

void BuilderRow::paintEvent(QPaintEvent*) {
    if (!hover_) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(shape, Look::ink(palette(), 0.04));
}
