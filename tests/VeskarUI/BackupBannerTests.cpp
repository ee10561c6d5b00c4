// The drive pages' backup banners over a real model and runner whose queue,
// progress and waiting records are set as a running backup leaves them.
#include "Application.h"
#include "BackupRunnerProbe.h"
#include "Harness.h"

#include "VeskarUI/Backups/BackupBanner.h"
#include "VeskarUI/DrivePages/DrivePages.h"
#include "VeskarUI/Kit/Blocks.h"

#include <QApplication>
#include <QTest>

namespace {

class BackupBanners : public ModelFixture {
protected:
    void SetUp() override {
        ensureApplication();
        Catalog c(space.catalogPath());
        catalogueDrive(c, "W", "FAKE Work", DriveRole::working);
        catalogueDrive(c, "X", "FAKE Other", DriveRole::working);
        catalogueDrive(c, "B1", "FAKE Vault", DriveRole::backup);
        catalogueDrive(c, "B2", "FAKE Shelf", DriveRole::backup);
    }
    static BackupRunner::Job job(const QString& working, const QString& backup, const QString& label) {
        return BackupRunnerProbe::job(working, backup, label);
    }
    static QStringList shown(const BackupBanner& b) {
        QStringList out;
        for (Banner* banner : b.banners()) {
            QStringList buttons;
            for (KitButton* k : banner->findChildren<KitButton*>()) buttons << k->text();
            out << banner->shownText() + " [" + buttons.join(", ") + "]";
        }
        return out;
    }
    static KitButton* button(const BackupBanner& b, int banner, const char* name) {
        return b.banners().value(banner) ? b.banners()[banner]->findChild<KitButton*>(name) : nullptr;
    }
};

// Running items in job order, waiting ones after them; the texts follow the
// runner; one pause turns every banner to "Resume"; items go with their records.
TEST_F(BackupBanners, RunningAndWaitingItemsFollowTheRunner) {
    AppModel& m = start();
    BackupRunner& r = m.backupRunner();
    const auto wedding = job("W", "B1", "31.05.25 Wedding");
    const auto behind = job("W", "B1", "01.06.25 Launch");
    const auto shelfOne = job("W", "B2", "02.06.25 Portrait");
    const auto shelfMany = job("X", "B2", "Acme");
    BackupRunnerProbe::jobs(r) = {wedding, behind, shelfOne, shelfMany};
    BackupRunner::Progress p;
    p.label = wedding.label;
    p.file = 2;
    p.files = 5;
    p.waiting = "Getting ready\u2026";
    BackupRunnerProbe::progress(r)["B1"] = p;
    BackupRunnerProbe::needsFolders(r)[shelfOne.id] = {"2025"};
    BackupRunnerProbe::needsFolders(r)[shelfMany.id] = {"2025", "2025/Client work"};

    BackupBanner work(m, "W"), vault(m, "B1"), shelf(m, "B2");
    EXPECT_EQ(shown(work), (QStringList{
        "Backing up to FAKE Vault 31.05.25 Wedding \u00b7 2 of 5 \u00b7 1 more waiting \u00b7 Getting ready\u2026 [Pause, Stop]",
        "FAKE Shelf doesn't have 2025 yet. Backing up 02.06.25 Portrait waits until Veskar may make it there. [Not now, Make it]"}));
    EXPECT_EQ(shown(vault).size(), 1);
    ASSERT_EQ(shown(shelf).size(), 2) << "no progress for the shelf yet: its waiting jobs only";
    EXPECT_EQ(shown(shelf).join("\n").count("doesn't have 2025 \u203a Client work yet."), 1);
    EXPECT_EQ(shown(shelf).join("\n").count("may make these folders there. [Not now, Make them]"), 1);
    EXPECT_EQ(button(work, 1, "make")->kind(), KitButton::Kind::primary);

    // A progress tick changes the words, not the widgets: focus stays put.
    for (BackupBanner* b : {&work, &vault, &shelf}) b->show();
    work.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&work));
    KitButton* stop = button(work, 0, "stop");
    Banner* first = work.banners()[0];
    stop->setFocus();
    BackupRunnerProbe::progress(r)["B1"].file = 3;
    BackupRunnerProbe::progress(r)["B1"].waiting.reset();
    BackupRunnerProbe::announce(r, BackupRunner::Field::progress);
    EXPECT_EQ(work.banners()[0], first);
    EXPECT_EQ(QApplication::focusWidget(), stop);
    EXPECT_TRUE(work.banners()[0]->shownText().contains("3 of 5"));

    // Pausing from the backup drive's page: every banner offers "Resume".
    QTest::mouseClick(button(vault, 0, "pause"), Qt::LeftButton);
    EXPECT_TRUE(r.paused());
    EXPECT_EQ(button(work, 0, "pause")->text(), "Resume");
    EXPECT_EQ(button(vault, 0, "pause")->text(), "Resume");
    EXPECT_TRUE(work.banners()[0]->shownText().endsWith("\u00b7 Paused"));
    QTest::mouseClick(button(work, 0, "pause"), Qt::LeftButton);
    EXPECT_FALSE(r.paused());
    EXPECT_EQ(button(vault, 0, "pause")->text(), "Pause");

    // "Make it" lets the job go on; its banner goes with the record.
    QTest::mouseClick(button(work, 1, "make"), Qt::LeftButton);
    EXPECT_FALSE(r.needsFolders().contains(shelfOne.id));
    EXPECT_EQ(shown(work).size(), 1);
    // "Not now" drops every job queued for that backup drive.
    ASSERT_EQ(shelf.banners().size(), 1);
    QTest::mouseClick(button(shelf, 0, "notNow"), Qt::LeftButton);
    for (const BackupRunner::Job& j : r.jobs()) {
        EXPECT_NE(j.backup, "B2");
    }
    EXPECT_TRUE(shelf.banners().isEmpty());
    // The progress entry gone: the running banner goes.
    BackupRunnerProbe::progress(r).clear();
    BackupRunnerProbe::announce(r, BackupRunner::Field::progress);
    EXPECT_TRUE(work.banners().isEmpty());
    EXPECT_TRUE(vault.banners().isEmpty());
}

// A second backup drive starts while the keyboard is on the first one's
// "Pause": the banners are made again, and the keyboard stays on that
// drive's "Pause", so Space pauses rather than pressing another button.
TEST_F(BackupBanners, TheKeyboardKeepsItsButtonWhenAnotherBannerJoins) {
    AppModel& m = start();
    BackupRunner& r = m.backupRunner();
    BackupRunnerProbe::jobs(r) = {job("W", "B1", "31.05.25 Wedding"), job("W", "B2", "02.06.25 Portrait")};
    BackupRunner::Progress p;
    p.label = "31.05.25 Wedding";
    p.file = 2;
    p.files = 5;
    BackupRunnerProbe::progress(r)["B1"] = p;
    BackupBanner work(m, "W");
    work.show();
    work.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&work));
    ASSERT_EQ(work.banners().size(), 1);
    button(work, 0, "pause")->setFocus(Qt::TabFocusReason);

    p.label = "02.06.25 Portrait";
    BackupRunnerProbe::progress(r)["B2"] = p;
    BackupRunnerProbe::announce(r, BackupRunner::Field::progress);
    ASSERT_EQ(work.banners().size(), 2);
    ASSERT_TRUE(work.banners()[0]->shownText().startsWith("Backing up to FAKE Vault"));
    EXPECT_EQ(QApplication::focusWidget(), button(work, 0, "pause"));
    ASSERT_TRUE(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(r.paused());
    EXPECT_EQ(r.jobs().size(), 2u) << "no backup stopped";
}

// Both drive pages carry the banners.
TEST_F(BackupBanners, BothDrivePagesShowThem) {
    AppModel& m = start();
    for (const auto& [drive, working] : {std::pair{QString("W"), true}, std::pair{QString("B1"), false}}) {
        DrivePage page(m, drive, working);
        EXPECT_NE(page.findChild<BackupBanner*>(), nullptr) << drive.toStdString();
    }
}

}  // namespace
