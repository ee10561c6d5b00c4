#pragma once
// The intro's fixture: the set-up window over a real model and catalog, its
// pages found and their texts read.
#include "SetupWindowHarness.h"
#include "VeskarModel/Setup/IntroFlow.h"
#include "VeskarModel/Sorting/DownloadsWatch.h"
#include "VeskarUI/StdText.h"
#include "VeskarModel/IntroExtras.h"
#include "Support/FakeNotifications.h"
#include "VeskarCore/Catalog/AppStorage.h"
#include "VeskarModel/ShellHooks.h"

#include "VeskarUI/Intro/AccessStep.h"
#include "VeskarUI/Intro/AllSetView.h"
#include "VeskarUI/Intro/ComputerFolderStep.h"
#include "VeskarUI/Intro/DriveStep.h"
#include "VeskarUI/Intro/IntroButtons.h"
#include "VeskarUI/Intro/IntroTexts.h"
#include "VeskarUI/Intro/IntroView.h"
#include "VeskarUI/Intro/IntroPageViews.h"
#include "VeskarUI/Intro/LastPage.h"
#include "VeskarUI/Intro/StepDots.h"
#include "VeskarUI/Intro/VeskarMark.h"
#include "VeskarUI/Intro/WelcomeStep.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/LinkButton.h"
#include "VeskarUI/Kit/NameField.h"
#include "VeskarUI/Kit/PickRow.h"
#include "VeskarUI/Kit/SetupButton.h"
#include "VeskarUI/Kit/SetupError.h"
#include "VeskarUI/Kit/SetupHeading.h"
#include "VeskarUI/Kit/ToggleSwitch.h"
#include "VeskarUI/Setup/AllSetStep.h"
#include "VeskarUI/Setup/FolderSetupView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>

// A namespace of its own: its fixture DrivePage is not the view of that name.
namespace intro_view_tests {

using TourStep = AppModel::IntroStep;
using TourPage = IntroView::Page;
using TourPlace = ComputerFolders::Place;

class IntroPages : public ModelFixture {
protected:
    void SetUp() override { ensureApplication(); }
    void TearDown() override {
        IntroExtras::news.reset();
        IntroExtras::online.reset();
        AllSetView::orbAvailable = [] { return true; };
        AllSetView::trayAvailable = [] { return true; };
        ModelFixture::TearDown();
    }
    AppModel& started() {
        // The harness's clock by its full name: a test file may have one of its own.
        AppModel& m = start(&::june2026);
        m.sortSettings().setHome(homeWithDownloads());
        m.hooks().loginAndUpdates.setOpenAtLogin = recordingOpenAtLogin(record);
        return m;
    }
    // Started, with the intro on its access page.
    AppModel& atAccess() {
        AppModel& m = started();
        m.introFlow().startIntro(false);
        m.introFlow().introNext();
        return m;
    }
    static IntroView* intro(const SetupWindow& w) { return qobject_cast<IntroView*>(w.view->shownWidget()); }
    template <class T>
    static T* page(const SetupWindow& w) {
        return intro(w) ? qobject_cast<T*>(intro(w)->page()) : nullptr;
    }
    // Settles layouts and deferred deletions.
    static void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    static QStringList texts(QWidget* w) {
        QStringList all;
        for (QLabel* l : w->findChildren<QLabel*>()) {
            if (l->isVisibleTo(w) && !l->text().isEmpty()) all << l->text();
        }
        return all;
    }
};

}  // namespace intro_view_tests
