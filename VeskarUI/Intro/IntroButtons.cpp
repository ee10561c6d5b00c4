/*
 * Builds the step dots and navigation buttons at the foot of a page. Clicks go straight to the
 * model's intro flow, and no page is switched here.
 */
#include "VeskarUI/Intro/IntroButtons.h"

#include "VeskarModel/AppModel.h"
#include "VeskarModel/Setup/IntroFlow.h"
#include "VeskarUI/Intro/StepDots.h"
#include "VeskarUI/Kit/SetupButton.h"

#include <QHBoxLayout>

SetupButton* introButton(bool primary, const QString& text, int width, bool isDefault, std::function<void()> run,
                         QWidget* parent) {
    auto* b = new SetupButton(primary, text, parent);
    b->setMinimumWidth(width);
    b->setDefault(isDefault);
    // The parent is also the connection's context, so it must not be null: without it the click
    // would not be connected.
    QObject::connect(b, &QAbstractButton::clicked, parent, [run = std::move(run)] { run(); });
    return b;
}

IntroButtons::IntroButtons(AppModel& model, int step, const QString& next, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("introButtons"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new StepDots(step, StepDots::totalFor(model.introFlow().introLastPages().size()), this));
    row->addStretch(1);
    // Step 1 has nothing to go back to, so back_ stays null there and users of back() must allow
    // for that.
    if (step >= 2) {
        back_ = introButton(false, QStringLiteral("Back"), 92, false, [&model] { model.introFlow().introBack(); }, this);
        back_->setObjectName(QStringLiteral("back"));
        row->addWidget(back_);
    }
    next_ = introButton(true, next, 132, true, [&model] { model.introFlow().introNext(); }, this);
    next_->setObjectName(QStringLiteral("next"));
    row->addWidget(next_);
}
