/*
 * Maps the set-up record to one of four pages and keeps a single page alive at a time. present()
 * swaps the page when the kind changes and otherwise passes the record on to the current one. It
 * also carries keyboard focus across a swap.
 */
#include "VeskarUI/Setup/FolderSetupView.h"

#include "VeskarUI/Kit/ButtonKeys.h"
#include "VeskarUI/Kit/SetupButton.h"
#include "VeskarUI/Setup/AllSetStep.h"
#include "VeskarUI/Setup/CreateTopStep.h"
#include "VeskarUI/Setup/DoneStep.h"
#include "VeskarUI/Setup/QuestionsStep.h"
#include "VeskarUI/Setup/WizardTexts.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

using Step = AppModel::FolderSetup::Step;

FolderSetupView::FolderSetupView(AppModel& model, QWidget* parent)
    : SetupFrame(QString(), wizardSize, parent), model_(model), keys_(new ButtonKeys(this)) {
    setObjectName(QStringLiteral("folderSetupView"));
}

auto FolderSetupView::kindOf(const AppModel::FolderSetup& f) -> Kind {
    switch (f.step) {
    case Step::build: return Kind::questions;
    case Step::createTop: return Kind::createTop;
    case Step::done: break;
    }
    // The done step has two pages, chosen by whether the set-up was started from the intro.
    return f.fromIntro ? Kind::allSet : Kind::done;
}

void FolderSetupView::present(const AppModel::FolderSetup& f) {
    setTitle(WizardTexts::frameTitle(f));
    const Kind kind = kindOf(f);
    // shown_ is empty before the first record and so differs from every kind, which makes the
    // first page here too.
    if (shown_ != kind) {
        // Asked before the old page is hidden, because hiding it moves the focus away.
        const bool hadFocus = step_ && step_->isAncestorOf(focusWidget());
        if (step_) {
            step_->hide();
            // Deleted later, since a button on this page may have started the change.
            step_->deleteLater();
        }
        switch (kind) {
        case Kind::questions: step_ = new QuestionsStep(model_, this); break;
        case Kind::createTop: step_ = new CreateTopStep(model_, this); break;
        case Kind::done: step_ = new DoneStep(model_, this); break;
        case Kind::allSet: step_ = new AllSetStep(model_, this); break;
        }
        content()->addWidget(step_, 1);
        step_->show();
        shown_ = kind;
        step_->present(f);
        // The keyboard stays in the window: the new step's default button takes it.
        if (hadFocus || !focusWidget()) {
            if (SetupButton* b = keys_->defaultButton()) b->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    step_->present(f);
}

// A name field leaves Return unused, and it reaches the frame: the page goes
// on as its default button would, and stays while that button is disabled.
void FolderSetupView::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the keypad carries KeypadModifier, so that one is ignored; with Shift, Ctrl or Alt
    // the key goes to the base class.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        qobject_cast<QLineEdit*>(focusWidget())) {
        if (SetupButton* b = keys_->defaultButton()) b->click();
        event->accept();
        return;
    }
    SetupFrame::keyPressEvent(event);
}
