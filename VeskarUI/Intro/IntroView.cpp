/*
 * Shows one intro page at a time and swaps it as the model moves on. Each model change reaches
 * follow(), which works out the page from the flow's state, then either builds a new page or hands
 * the changed field to the one on show. shown_ and shownIndex_ record what build() last made, and
 * follow() compares against them.
 */
#include "VeskarUI/Intro/IntroView.h"
#include "VeskarModel/Setup/IntroFlow.h"

#include "VeskarUI/Intro/AccessStep.h"
#include "VeskarUI/Intro/AllSetView.h"
#include "VeskarUI/Intro/ComputerFolderStep.h"
#include "VeskarUI/Intro/DriveStep.h"
#include "VeskarUI/Intro/LastPage.h"
#include "VeskarUI/Intro/WelcomeStep.h"
#include "VeskarUI/Kit/ButtonKeys.h"
#include "VeskarUI/Kit/SetupButton.h"

#include <QPointer>
#include <QVBoxLayout>

using IntroPageStep = AppModel::IntroStep;

IntroView::IntroView(AppModel& model, QWidget* parent)
    : SetupFrame(QStringLiteral("Welcome to Veskar"), QSize(584, 680), parent), model_(model), keys_(new ButtonKeys(this)) {
    setObjectName(QStringLiteral("introView"));
    connect(&model, &AppModel::changed, this, [this](AppModel::Field field) { follow(field); });
    build(pageFor(model_.introFlow().intro(), model_.introFlow().introMorePage(), model_.introFlow().introLastPages().size()));
}

auto IntroView::pageFor(const std::optional<IntroPageStep>& step, int64_t morePage, size_t lastPages) -> Page {
    // The constructor needs some page to build even when the model has no step; follow() returns
    // before building in that case.
    if (!step) return Page::welcome;
    switch (*step) {
    case IntroPageStep::welcome: return Page::welcome;
    case IntroPageStep::access: return Page::access;
    case IntroPageStep::drive: return Page::drive;
    case IntroPageStep::computerFolder: return Page::computerFolder;
    case IntroPageStep::allSet: return Page::allSet;
    case IntroPageStep::more:
        // An index outside the list falls back to the all-set page, so build() can index the list
        // without a check. With 2 extra pages, 0 and 1 give Page::last, while -1 and 2 give
        // Page::allSet.
        return morePage >= 0 && morePage < static_cast<int64_t>(lastPages) ? Page::last : Page::allSet;
    }
    return Page::welcome;
}

void IntroView::follow(AppModel::Field field) {
    const Page page = pageFor(model_.introFlow().intro(), model_.introFlow().introMorePage(), model_.introFlow().introLastPages().size());
    // Two extra pages are both Page::last, so only the index tells them apart. Other pages use -1,
    // as build() does, so the index never forces a rebuild for them.
    const int64_t index = page == Page::last ? model_.introFlow().introMorePage() : -1;
    if (page != shown_ || index != shownIndex_) {
        // No intro any more: the set-up window shows something else and drops this view.
        if (!model_.introFlow().intro()) return;
        build(page);
        return;
    }
    if (page_) page_->refresh(field);
}

void IntroView::build(Page page) {
    // Read before the old page is hidden, because hiding can move the focus. Having no focus
    // widget counts as having the keyboard, so the first page built takes it too.
    const bool hadFocus = !focusWidget() || (page_ && page_->isAncestorOf(focusWidget()));
    if (page_) {
        page_->hide();
        // A click on this page's own button can lead here, so deleting the page at once could
        // destroy the button while its signal is still running.
        page_->deleteLater();
    }
    IntroPage* next = nullptr;
    switch (page) {
    case Page::welcome: next = new WelcomeStep(model_, this); break;
    case Page::access: next = new AccessStep(model_, this); break;
    case Page::drive: next = new DriveStep(model_, this); break;
    case Page::computerFolder: next = new ComputerFolderStep(model_, true, this); break;
    case Page::allSet: next = new AllSetView(model_, model_.introFlow().allSetDrive(), [this] { model_.introFlow().finishIntro(); }, this); break;
    case Page::last: {
        const auto index = static_cast<size_t>(model_.introFlow().introMorePage());
        next = new LastPage(model_, model_.introFlow().introLastPages()[index], static_cast<int>(index), this);
        break;
    }
    }
    content()->addWidget(next, 1);
    next->show();
    page_ = next;
    shown_ = page;
    shownIndex_ = page == Page::last ? model_.introFlow().introMorePage() : -1;
    if (hadFocus) focusPage();
    // The old page goes on the next turn of the event loop, and the keyboard
    // may go with it (its focus had nowhere to move while it was hidden): the
    // new page takes the keyboard then if nothing visible holds it.
    QMetaObject::invokeMethod(this, [this, shownNow = QPointer<IntroPage>(next)] {
        const QWidget* focused = window()->focusWidget();
        // Another build may have run before this call. Then shownNow is null or no longer page_,
        // and the newer page's own queued call settles the focus.
        if (shownNow && shownNow == page_ && (!focused || !focused->isVisible())) focusPage();
    }, Qt::QueuedConnection);
}

void IntroView::focusPage() {
    if (!page_) return;
    if (QWidget* first = page_->firstFocus()) {
        first->setFocus(Qt::OtherFocusReason);
    } else if (SetupButton* b = keys_->defaultButton()) {
        b->setFocus(Qt::OtherFocusReason);
    }
}
