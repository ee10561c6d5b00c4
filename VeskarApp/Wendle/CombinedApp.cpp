/*
 * Sets the setup fields and the shared look and intro values that the offload area reads, and
 * hands over callbacks that look for the planning side only when they are called.
 */
#include "VeskarApp/Wendle/CombinedApp.h"

#include "VeskarApp/AppDelegate.h"
#include "VeskarApp/Wendle/CombinedNotes.h"
#include "VeskarApp/Wendle/MeetWendlePage.h"
#include "VeskarApp/Wendle/Wendle.h"
#include "VeskarApp/Wendle/WendleIntroPages.h"
#include "VeskarModel/IntroExtras.h"
#include "VeskarUI/Kit/Look.h"

#include <QPointer>

bool planningWorkRunning() { return Wendle::made() && Wendle::shared().isBusy(); }

void configureCombinedApp(AppModel::Setup& setup, AppDelegate& delegate) {
    setup.canSleep = true;
    setup.otherWorkRunning = &planningWorkRunning;
    Look::sidebarWordmark = true;
    Look::settingsInSidebar = true;
    IntroExtras::news = QStringLiteral("Also included: **Veskar Wendle**, to plan the shoot before it. More on that at the end.");
    IntroExtras::online = MeetWendlePage::onlineLine;
    setup.updateNotesExtra = combinedUpdateNotes();
    // "Open boards" on the intro's last page: the planning area, then the main window.
    setup.introLastPages = wendleIntroPages([self = QPointer<AppDelegate>(&delegate)] {
        // Checked at the click, since either side may be absent by then. The area is switched
        // first, so the window comes forward already showing it.
        if (Wendle::made()) Wendle::shared().setArea(Wendle::Area::wendle);
        if (self) self->showMainWindow();
    });
}
