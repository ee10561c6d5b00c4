// The backup banners of a drive page from the keyboard (offscreen, over a real
// model, catalog and runner whose records are set as a backup leaves them):
// the banners are made again as backups wait, run and end, and Tab still
// reaches their buttons where they stand.
#include "BackupRunnerProbe.h"
#include "DrivePagesTest.h"

#include "VeskarUI/Backups/BackupBanner.h"

namespace {

// What Tab reaches from the header's last button until the browser's table:
// a banner's button by the banner's place and the button's name.
QStringList tabWalk(DrivePage& page) {
    auto* show = page.findChild<QAbstractButton*>("showInFileManager");
    auto* banners = page.findChild<BackupBanner*>();
    if (!show || !banners) return {"<no page>"};
    show->setFocus(Qt::TabFocusReason);
    QStringList walk;
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* f = QApplication::focusWidget();
        if (!f) return walk << "<nothing>";
        if (f == page.browser()->table()) return walk << "table";
        qsizetype at = -1;
        for (qsizetype b = 0; b < banners->banners().size(); ++b)
            if (banners->banners()[b]->isAncestorOf(f)) at = b;
        walk << (at >= 0 ? QString::number(at) + " " + f->objectName() : "<" + f->objectName() + ">");
    }
    return walk;
}

}  // namespace

// A backup waits for folders, then runs, then runs beside another that waits,
// then ends: each time the banners are made again, Tab goes from the header to
// their buttons in the order they stand and then to the browser, on the
// working drive's page and on the backup drive's.
TEST_F(DrivePagesTest, TabReachesTheBackupBannersButtonsWhereTheyStandEachTimeTheyAreMade) {
    AppModel& m = startWith({{"W1", "FAKE Work", DriveRole::working},
                             {"B1", "FAKE Vault", DriveRole::backup},
                             {"B2", "FAKE Shelf", DriveRole::backup}});
    for (const char* id : {"W1", "B1", "B2"}) plug(id);
    giveTree("W1", workTree());
    giveTree("B1", workTree());
    DrivePages::install(m);
    BackupRunner& r = m.backupRunner();
    const auto wedding = BackupRunnerProbe::job("W1", "B1", "31.05.25 Wedding");
    const auto portrait = BackupRunnerProbe::job("W1", "B2", "02.06.25 Portrait");
    BackupRunner::Progress p;
    p.label = wedding.label;
    p.file = 2;
    p.files = 5;

    struct Step {
        const char* what;
        std::function<void()> set;
        QStringList working;  // the walk on the working drive's page
        QStringList backup;   // on the vault's
    };
    const Step steps[] = {
        {"waiting for a folder on the vault",
         [&] {
             BackupRunnerProbe::jobs(r) = {wedding};
             BackupRunnerProbe::needsFolders(r)[wedding.id] = {"2025"};
         },
         {"0 notNow", "0 make", "table"}, {"0 notNow", "0 make", "table"}},
        {"running to the vault",
         [&] {
             BackupRunnerProbe::needsFolders(r).clear();
             BackupRunnerProbe::progress(r)["B1"] = p;
         },
         {"0 pause", "0 stop", "table"}, {"0 pause", "0 stop", "table"}},
        {"and one waiting for a folder on the shelf",
         [&] {
             BackupRunnerProbe::jobs(r) = {wedding, portrait};
             BackupRunnerProbe::needsFolders(r)[portrait.id] = {"2025"};
         },
         {"0 pause", "0 stop", "1 notNow", "1 make", "table"}, {"0 pause", "0 stop", "table"}},
        {"all done",
         [&] {
             BackupRunnerProbe::jobs(r).clear();
             BackupRunnerProbe::needsFolders(r).clear();
             BackupRunnerProbe::progress(r).clear();
         },
         {"table"}, {"table"}},
    };
    for (const auto& [drive, working] : {std::pair{QString("W1"), true}, std::pair{QString("B1"), false}}) {
        SCOPED_TRACE(s(drive));
        MainView view(m);
        ASSERT_TRUE(showPageForKeys(m, view, drive));
        auto* page = qobject_cast<DrivePage*>(view.page());
        ASSERT_NE(page, nullptr);
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            step.set();
            BackupRunnerProbe::announce(r, BackupRunner::Field::progress);
            QCoreApplication::processEvents();
            EXPECT_EQ(tabWalk(*page), working ? step.working : step.backup);
        }
    }
}
