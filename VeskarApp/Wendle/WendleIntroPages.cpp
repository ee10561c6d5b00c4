/*
 * Registers a view factory for each of the two planning pages, then returns the page records,
 * whose view keys are the ones just registered; the caller gets them in the order they are shown.
 */
#include "VeskarApp/Wendle/WendleIntroPages.h"

#include "VeskarApp/Wendle/MeetWendlePage.h"
#include "VeskarApp/Wendle/SwitchAreasPage.h"
#include "VeskarApp/Wendle/WhatsNewView.h"
#include "VeskarUI/Intro/IntroPageViews.h"

std::vector<AppModel::IntroLastPage> wendleIntroPages(std::function<void()> openBoards) {
    IntroPageViews::add(MeetWendlePage::viewKey,
                        [](AppModel& model, QWidget* parent) { return new MeetWendlePage(model, parent); });
    IntroPageViews::add(SwitchAreasPage::viewKey, [](AppModel&, QWidget* parent) { return new SwitchAreasPage(parent); });
    AppModel::IntroLastPage meet;
    meet.view = MeetWendlePage::viewKey;
    AppModel::IntroLastPage switching;
    switching.view = SwitchAreasPage::viewKey;
    switching.actionTitle = WhatsNewView::openBoardsTitle;
    // Only this second page carries an action; the callback is moved into its record, so
    // `openBoards` must not be used below.
    switching.action = std::move(openBoards);
    return {std::move(meet), std::move(switching)};
}
