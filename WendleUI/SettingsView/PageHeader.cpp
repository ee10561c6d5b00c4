/*
 * Stacks a flat back button, the title and, if the subtitle isn't empty, a line under it. A click
 * on the button runs the caller's callback; the header changes no page itself. The chevron is a
 * picture in a fixed colour, so changeEvent() has tintBack() draw it again when the palette
 * changes.
 */
#include "WendleUI/SettingsView/PageHeader.h"

#include "VeskarUI/Kit/Look.h"
#include "WendleUI/SettingsView/SettingsWords.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/ReturnPress.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace wendle {

PageHeader::PageHeader(const QString& title, const QString& subtitle, std::function<void()> back, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    back_ = new QPushButton(SettingsWords::back(), this);
    back_->setObjectName(QStringLiteral("backToSettings"));
    back_->setFlat(true);
    back_->setFont(planningFont(13));
    back_->setCursor(Qt::PointingHandCursor);
    ReturnPress::on(back_);
    tintBack();
    column->addWidget(back_, 0, Qt::AlignLeft);
    // Called without a check, so the caller must pass a callback that isn't empty.
    connect(back_, &QPushButton::clicked, this, [back = std::move(back)] { back(); });
    column->addWidget(new PlanningLabel(title, planningFont(17, QFont::DemiBold), Planning::ink(), this));
    if (!subtitle.isEmpty()) {
        column->addSpacing(4);
        column->addWidget(new PlanningLabel(subtitle, planningFont(13), Planning::ink(), this));
    }
}

void PageHeader::tintBack() {
    back_->setIcon(QIcon(Look::tinted(QStringLiteral("chevron.left"), palette().color(QPalette::ButtonText), 12,
                                      devicePixelRatioF())));
}

void PageHeader::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // back_ is null until the constructor makes the button, and an earlier event must not reach
    // tintBack().
    if (event->type() == QEvent::PaletteChange && back_) tintBack();
}

}  // namespace wendle
