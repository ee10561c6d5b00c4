// The settings window's help page over a real model and catalog: its copies and
// links with and without a vendor, and the flag that opens it (offscreen).
#include "Settings.h"

namespace {

// The help page of an install given a support address and a site: exact
// clipboard texts, "Copied" until 2 s after the first of two quick copies, the
// web-mail link, the legal links, "Show" and the kernel.
TEST_F(Settings, HelpPageCopiesOpensAndShows) {
    const EnvironmentValue address("VeskarSupportAddress", QString("help@veskar.test"));
    const EnvironmentValue site("VeskarWebSite", QString("veskar.test"));
    AppModel& m = start();
    QList<QUrl> opened;
    m.hooks().desktop.openWebPage = [&](const QUrl& u) { opened << u; };
    int setups = 0;
    m.hooks().windows.showSetup = [&] { ++setups; };
    m.hooks().loginAndUpdates.appVersion = "2.3";
    open(m);
    click(find<NavigationRow>("helpRow"));
    ASSERT_EQ(view->shownPage(), SettingsPage::help());
    EXPECT_EQ(label("driveNotesHeader"), "Veskar 2.3 · Linux 6.1");
    EXPECT_EQ(label("supportAddress"), "help@veskar.test");

    auto* copy = find<QPushButton>("copyAddress");
    click(copy);
    EXPECT_EQ(QApplication::clipboard()->text(), "help@veskar.test");
    EXPECT_EQ(copy->text(), "Copied");
    click(copy);
    ASSERT_EQ(timers.size(), 2u);
    EXPECT_EQ(timers[0].ms, 2000);
    timers[0].then();
    EXPECT_EQ(copy->text(), "Copy");
    EXPECT_FALSE(view->copiedAddress());
    timers[1].then();
    EXPECT_EQ(copy->text(), "Copy");

    auto* notes = find<QPushButton>("copyDriveNotes");
    click(notes);
    ASSERT_TRUE(runUntil([&] { return view->copiedNotes(); })) << "the notes are put together off the GUI thread";
    EXPECT_EQ(QApplication::clipboard()->text(), PlugInNotes::text(m.catalog()));
    EXPECT_TRUE(QApplication::clipboard()->text().endsWith("(nothing yet)"));
    EXPECT_EQ(notes->text(), "Copied");
    EXPECT_TRUE(view->copiedNotes());
    timers.back().then();
    EXPECT_EQ(notes->text(), "Copy drive notes");

    click(find<QPushButton>("openWebMail"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], SettingsTexts::webMailLink("2.3", "6.1.0-18-amd64"));
    QStringList links;
    for (LinkButton* l : find<QWidget>("legalLinks")->findChildren<LinkButton*>()) {
        links << l->text();
        click(l);
    }
    EXPECT_EQ(links, (QStringList{"Privacy", "Terms", "Refunds"}));
    ASSERT_EQ(opened.size(), 4);
    EXPECT_EQ(opened[1], QUrl("https://veskar.test/privacy"));
    EXPECT_EQ(opened[3], QUrl("https://veskar.test/refunds"));

    m.introFlow().finishIntro();  // shown again even once done
    ASSERT_TRUE(m.introDone());
    click(find<QPushButton>("showWelcome"));
    EXPECT_EQ(m.introFlow().intro(), AppModel::IntroStep::welcome);
    EXPECT_EQ(setups, 1);
}

// An install given no address and no site shows neither: Help says how to
// report a problem, with no buttons that would mail nobody, and no legal links.
TEST_F(Settings, HelpPageWithoutAVendorSaysHowToReportAProblem) {
    const EnvironmentValue address("VeskarSupportAddress", QString());
    const EnvironmentValue site("VeskarWebSite", QString());
    AppModel& m = start();
    m.hooks().loginAndUpdates.appVersion = "2.3";
    open(m);
    click(find<NavigationRow>("helpRow"));
    ASSERT_EQ(view->shownPage(), SettingsPage::help());
    EXPECT_EQ(label("reportProblem"), SettingsTexts::reportProblem);
    EXPECT_EQ(label("driveNotesHeader"), "Veskar 2.3 · Linux 6.1");
    EXPECT_FALSE(view->findChild<QLabel*>("supportAddress"));
    EXPECT_FALSE(view->findChild<QPushButton*>("copyAddress"));
    EXPECT_FALSE(view->findChild<QPushButton*>("openWebMail"));
    EXPECT_FALSE(view->findChild<QWidget*>("legalLinks"));
    EXPECT_TRUE(view->findChild<QPushButton*>("copyDriveNotes"));
    EXPECT_EQ(SettingsTexts::versionHelp(true), "Veskar checks for updates once a day. Every update is included.");
}

// The help flag: set while the window shows a drive page, it moves to help
// and is cleared; set again later, it works again; set before the view is
// made, the view opens on help and clears it.
TEST_F(Settings, TheHelpFlagOpensTheHelpPageAndIsCleared) {
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "W1", "FAKE Work", DriveRole::working);
    }
    AppModel& m = start();
    SettingsView& v = open(m, SettingsPage::drive("W1"));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        m.settingsHelp().setAsked(true);
        EXPECT_TRUE(runUntil([&] { return v.page() == SettingsPage::help(); }));
        EXPECT_FALSE(m.settingsHelp().asked());
        v.setPage(SettingsPage::drive("W1"));
    }
    view.reset();
    m.settingsHelp().setAsked(true);
    SettingsView& again = open(m);
    EXPECT_EQ(again.shownPage(), SettingsPage::help());
    EXPECT_FALSE(m.settingsHelp().asked());
}

}  // namespace
