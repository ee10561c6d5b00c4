/*
 * Lays out one of the extra pages at the end of the intro: a registered view or the page's
 * Markdown text, above a foot of dots and buttons. The page's place in the list and its action
 * title decide which buttons the foot gets, and their clicks go to the model's intro flow.
 */
#include "VeskarUI/Intro/LastPage.h"
#include "VeskarModel/Setup/IntroFlow.h"

#include "VeskarUI/Intro/IntroButtons.h"
#include "VeskarUI/Intro/IntroPageViews.h"
#include "VeskarUI/Intro/StepDots.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/SetupButton.h"
#include "VeskarUI/Kit/Texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

LastPage::LastPage(AppModel& model, const AppModel::IntroLastPage& page, int index, QWidget* parent) : IntroPage(parent) {
    setObjectName(QStringLiteral("lastPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // An empty or unknown key gives null, and the text below then takes the view's place.
    if (QWidget* view = IntroPageViews::make(page.view, model, this)) {
        view_ = view;
        column->addWidget(view);
    } else {
        content_ = new QLabel(this);
        content_->setObjectName(QStringLiteral("lastPageContent"));
        content_->setTextFormat(Qt::MarkdownText);
        content_->setTextInteractionFlags(Qt::NoTextInteraction);
        content_->setWordWrap(true);
        content_->setFont(Look::font(13));
        content_->setText(page.content);
        column->addWidget(content_);
    }
    column->addStretch(1);

    const int count = static_cast<int>(model.introFlow().introLastPages().size());
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    // The index counts from 0 and the first extra page is step 4, so index 2 lights step 6.
    buttons->addWidget(new StepDots(index + 4, StepDots::totalFor(model.introFlow().introLastPages().size()), this));
    buttons->addStretch(1);
    back_ = introButton(false, QStringLiteral("Back"), 92, false, [&model] { model.introFlow().introPreviousPage(); }, this);
    back_->setObjectName(QStringLiteral("back"));
    buttons->addWidget(back_);
    // With 3 pages, indexes 0 and 1 get "Continue" and index 2 gets a finishing button. An action
    // title on an earlier page is not shown.
    if (index < count - 1) {
        forward_ = introButton(true, QStringLiteral("Continue"), 132, true, [&model] { model.introFlow().introNextPage(); }, this);
        forward_->setObjectName(QStringLiteral("continue"));
    } else if (page.actionTitle) {
        done_ = introButton(false, QStringLiteral("Done"), 92, false, [&model] { model.introFlow().finishIntro(); }, this);
        done_->setObjectName(QStringLiteral("done"));
        buttons->addWidget(done_);
        // The action's title is shown as given, never as a mnemonic.
        const QString title = Texts::titleText(*page.actionTitle);
        // The action is copied into the handler, since the click comes long after the
        // constructor's reference was passed. The intro is finished before the action runs, and an
        // empty action leaves just the finishing.
        forward_ = introButton(true, title, 132, true, [&model, run = page.action] {
            model.introFlow().finishIntro();
            if (run) run();
        }, this);
        forward_->setObjectName(QStringLiteral("action"));
    } else {
        // Here the forward button itself carries the object name "done", and done_ is not set.
        forward_ = introButton(true, QStringLiteral("Done"), 132, true, [&model] { model.introFlow().finishIntro(); }, this);
        forward_->setObjectName(QStringLiteral("done"));
    }
    buttons->addWidget(forward_);
    column->addLayout(buttons);
}
