#include "Appearance.h"
#include "Application.h"
#include "BackupScene.h"
#include "DrawnLines.h"
#include "HeldStep.h"
#include "Support/TickBoxSight.h"

#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Catalog/CatalogThreadGuard.h"

#include "VeskarModel/Backups/BackupAsks.h"
#include "VeskarModel/Backups/BackupPreview.h"
#include "VeskarUI/Backups/BackUpSheet.h"
#include "VeskarUI/Backups/BackUpSheetRow.h"
#include "VeskarUI/Backups/BackupFolderBrowser.h"
#include "VeskarUI/Backups/RadioRow.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Shapes.h"
#include "VeskarUI/MainWindow/MainView.h"
#include "VeskarUI/ShootSheets/SheetDialog.h"
#include "VeskarUI/ShootSheets/ShootSheetRows.h"

#include "Screenshots/LayoutCheck.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QToolButton>
#include <atomic>

// The back-up sheet offscreen over real volumes, the model's real catalog and
// runner, driven by real clicks and keys.

namespace {

using namespace BackupScene;

class BackUpSheets : public BackupDrives {
protected:
    void SetUp() override {
        ensureApplication();
        BackUpSheetRow::install();
        BackupDrives::SetUp();
    }
    // The sheet for a request, in its window, shown.
    BackUpSheet& open(AppModel& m, bool askWhere, const QString& folder = {}) {
        dialog = std::make_unique<SheetDialog>(
            new BackUpSheet(m, BackupAsk::make(workId, vaultId, folder, askWhere)), "Back up", nullptr);
        dialog->show();
        return *static_cast<BackUpSheet*>(dialog->content());
    }
    // The sheet asked for from the working drive to the vault, shown with its
    // plan and its window active, for the keys.
    BackUpSheet& openForKeys(AppModel& m, bool askWhere) {
        BackupAsks::of(m).askBackUp(workId, vaultId, {});
        BackUpSheet& s = open(m, askWhere);
        EXPECT_TRUE(planShown(s));
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return s;
    }
    static bool planShown(BackUpSheet& s) {
        return runUntil([&] { return (s.askingWhere() ? s.wherePreview() : s.preview()) && !s.workingOut(); }, 30000);
    }
    template <class W = QWidget>
    static W* named(QWidget& in, const QString& name) {
        for (W* w : in.findChildren<W*>(name)) {
            if (w->isVisible()) return w;
        }
        return nullptr;
    }
    static QString text(QWidget& in, const QString& name) {
        QLabel* l = named<QLabel>(in, name);
        return l ? l->text() : QString("(hidden)");
    }
    static QCheckBox* tick(QWidget& in, const QString& project) {
        for (QCheckBox* c : in.findChildren<QCheckBox*>("tick")) {
            if (c->accessibleName() == project) return c;
        }
        return nullptr;
    }
    static void click(QWidget* w) {
        ASSERT_TRUE(w);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
    }
    // The stored setting, once the model's writes off the GUI thread have landed.
    static QString setting(AppModel& m, const QString& key) {
        EXPECT_TRUE(finished(m.idle()));
        return m.catalog().setting(key).value_or("(none)");
    }
    QString where() const { return "backup.where." + vaultId; }
    // The sheet shown with its plan, once its layout has settled at the page's
    // width with nothing cut or overlapping.
    void expectLaidOut(BackUpSheet& s, int width) {
        ASSERT_TRUE(planShown(s));
        runUntil([&] { return dialog->width() == width && LayoutCheck::problems(*dialog).isEmpty(); });
        EXPECT_EQ(dialog->width(), width);
        EXPECT_EQ(LayoutCheck::problems(*dialog), QStringList());
    }

    std::unique_ptr<SheetDialog> dialog;
};

}  // namespace

// No place stored: the request opens the where page. The same folders: the
// box names what the drive lacks and the button makes it; inside a folder:
// the button waits for a folder, then stores it. Neither the sheet nor its
// actions read the catalog on the GUI thread.
TEST_F(BackUpSheets, TheWherePageStoresEachChoice) {
    AppModel& m = checked();
    const int64_t forbidden = CatalogThreadGuard::forbiddenUses();
    const auto noCatalog = [](auto&& step) -> decltype(auto) {
        const CatalogThreadGuard::Forbid held;
        return step();
    };
    noCatalog([&] { BackupAsks::of(m).askBackUp(workId, vaultId, {}); });
    ASSERT_TRUE(BackupAsks::of(m).backupAsk());
    EXPECT_TRUE(BackupAsks::of(m).backupAsk()->askWhere);
    BackUpSheet& s = noCatalog([&]() -> BackUpSheet& { return open(m, BackupAsks::of(m).backupAsk()->askWhere); });
    ASSERT_TRUE(s.askingWhere());
    EXPECT_EQ(s.width(), BackUpSheet::whereWidth);
    EXPECT_FALSE(named<KitButton>(s, "mainButton")->isEnabled()) << "until the plan behind the page is there";
    ASSERT_TRUE(planShown(s));
    EXPECT_EQ(named<QLabel>(s, "heading")->text(), "Where should backups go on FAKE-VAULT?");
    EXPECT_EQ(s.wherePreview()->missingAbove, (QStringList{"2025", "2025/Client work"}));
    QWidget* box = named(s, "missingBox");
    ASSERT_TRUE(box);
    const QList<QLabel*> boxLines = box->findChildren<QLabel*>();
    EXPECT_EQ(boxLines[0]->text(), "FAKE-VAULT doesn't have 2025 › Client work yet.");
    EXPECT_TRUE(boxLines[1]->text().startsWith("Veskar makes these 2 folders on FAKE-VAULT, then"));
    EXPECT_EQ(text(s, "newYearNote"), "In a new year, Veskar asks again before it makes that year's folder on FAKE-VAULT.");
    KitButton* main = named<KitButton>(s, "mainButton");
    EXPECT_EQ(main->text(), "Make the folders and use this");
    EXPECT_TRUE(main->isEnabled());

    // Inside a folder: nothing chosen yet, so the button waits.
    click(named(s, "insideFolder"));
    EXPECT_FALSE(s.sameFolders());
    EXPECT_FALSE(named(s, "missingBox"));
    EXPECT_FALSE(named(s, "newYearNote"));
    EXPECT_FALSE(main->isEnabled());
    BackupFolderBrowser* browser = named<BackupFolderBrowser>(s, "backupFolderBrowser");
    ASSERT_TRUE(browser);
    ASSERT_TRUE(runUntil([&] { return browser->shown().contains("Backups"); }));
    // The picked row's folder symbol, ahead of its name, stands out on the row's blue.
    {
        QListWidget* list = browser->list();
        ASSERT_TRUE(list->currentItem());
        const QImage row = list->viewport()->grab(list->visualItemRect(list->currentItem())).toImage();
        const QColor blue = list->palette().color(QPalette::Highlight);
        int standsOut = 0;
        for (int x = 0; x < std::min(20, row.width()); ++x) {
            for (int y = 0; y < row.height(); ++y) {
                const QColor c = row.pixelColor(x, y);
                standsOut += std::abs(c.red() - blue.red()) + std::abs(c.green() - blue.green()) +
                                 std::abs(c.blue() - blue.blue()) > 200;
            }
        }
        EXPECT_GT(standsOut, 10) << "the symbol is blue on blue";
    }
    const auto items = browser->list()->findItems("Backups", Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    QTest::mouseClick(browser->list()->viewport(), Qt::LeftButton, {},
                      browser->list()->visualItemRect(items.front()).center());
    EXPECT_EQ(s.browse(), "Backups");
    ASSERT_TRUE(planShown(s));
    EXPECT_EQ(main->text(), "Use this") << "nothing is missing inside a folder";
    ASSERT_TRUE(main->isEnabled());
    int notices = 0;
    QObject::connect(&m, &AppModel::modelChanged, [&] { ++notices; });
    noCatalog([&] { click(main); });
    EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), forbidden) << "the sheet read the catalog on the GUI thread";
    EXPECT_EQ(setting(m, where()), "in:Backups");
    EXPECT_EQ(setting(m, "backup.to." + vaultId), "on");
    EXPECT_GE(notices, 1);
    EXPECT_FALSE(s.askingWhere());
    EXPECT_FALSE(s.aboveOK());
    EXPECT_EQ(s.width(), BackUpSheet::planWidth);

    // A second request, the same folders this time.
    BackUpSheet& again = open(m, true);
    EXPECT_FALSE(again.sameFolders()) << "the stored folder is picked";
    EXPECT_EQ(again.browse(), "Backups");
    ASSERT_TRUE(planShown(again));
    click(named(again, "sameFolders"));
    EXPECT_TRUE(again.sameFolders());
    ASSERT_TRUE(planShown(again));
    click(named<KitButton>(again, "mainButton"));
    EXPECT_EQ(setting(m, where()), "same");
    EXPECT_TRUE(again.aboveOK()) << "the user agreed to the missing folders";
}

// A stored folder several levels down reopens in the browser; the path bar,
// back and the rows; hidden and linked folders never listed; both empty
// texts; a listing that lands after the user moved on is never shown; an
// unplugged drive lists nothing.
// A place a few long names deep: the where page keeps its width and every
// crumb of the path bar reads from its start, cut with "…" when it must be.
TEST_F(BackUpSheets, TheFolderBrowserPathBarCutsLongNames) {
    const QString deep = "Backups of the whole summer season/Weddings at the old harbour hall/Second camera and the drone";
    ASSERT_TRUE(QDir().mkpath(vault->mountPoint() + "/" + deep + "/Inside"));
    placeInside(deep);
    AppModel& m = checked();
    BackUpSheet& s = open(m, true);
    expectLaidOut(s, BackUpSheet::whereWidth);
}

// Each page is as tall as its own content: the where page, taller here, does
// not stretch the plan page, whose heading and lines would stand apart with
// holes between them, while the plan is worked out and once it is shown. The
// keyboard goes on with the page shown.
TEST_F(BackUpSheets, EachPageIsAsTallAsItsOwnContent) {
    AppModel& m = checked();
    BackUpSheet& s = openForKeys(m, true);
    ASSERT_FALSE(HasFailure());
    // The page on show is laid out at the height it asks for, its heading
    // and the line under it each as tall as their lines.
    const auto standsTogether = [&](const char* page) {
        QCoreApplication::processEvents();
        QWidget* shown = named(s, page);
        ASSERT_TRUE(shown);
        EXPECT_EQ(dialog->height(), shown->heightForWidth(shown->width())) << page;
        for (int i = 0; i < 2; ++i) {
            QWidget* line = shown->layout()->itemAt(i)->widget();
            EXPECT_EQ(line->height(), line->heightForWidth(line->width())) << page << " " << i;
        }
    };
    standsTogether("wherePage");
    named<KitButton>(s, "mainButton")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_FALSE(s.askingWhere());
    standsTogether("planPage");
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_TRUE(named(s, "planPage")->isAncestorOf(QApplication::focusWidget()))
        << QApplication::focusWidget()->objectName().toStdString();
    ASSERT_TRUE(planShown(s));
    standsTogether("planPage");
    EXPECT_EQ(LayoutCheck::problems(*dialog), QStringList());
}

// A backup drive with a long name: the plan page's first status line, which
// names it, wraps whole under the sheet's width instead of being cut, and
// stays inside it where the name has no space to break at.
TEST_F(BackUpSheets, TheAmountLineWrapsALongDriveName) {
    placeInside("Backups");
    AppModel& m = checked();
    for (const QString& name : {QString("FAKE Vault of the whole summer season of weddings and launch films"),
                               QString("FAKE_VAULT_OF_THE_WHOLE_SUMMER_SEASON_OF_WEDDINGS_AND_LAUNCH_FILMS_2026")}) {
        SCOPED_TRACE(name.toStdString());
        for (DriveRecord& d : StandInDrives::records(m))
            if (d.uuid == vaultId) d.name = name;
        m.standInChanged(AppModel::Field::drives);
        BackUpSheet& sheet = open(m, false);
        ASSERT_TRUE(planShown(sheet));
        QCoreApplication::processEvents();
        EXPECT_TRUE(text(sheet, "amountLine").endsWith(" free on " + name)) << text(sheet, "amountLine").toStdString();
        EXPECT_EQ(dialog->width(), BackUpSheet::planWidth);
        QLabel* line = named<QLabel>(sheet, "amountLine");
        ASSERT_TRUE(line);
        EXPECT_LE(line->mapTo(dialog.get(), QPoint(line->width(), 0)).x(), dialog->width());
        EXPECT_LE(line->minimumSizeHint().width(), line->width());
        EXPECT_EQ(LayoutCheck::problems(*dialog), QStringList());
    }
}

// A project with a long name under a client with a long name: its row keeps
// to the list's width, the name and the path line cut with "…" (whole in
// their tips), and its figures stay in sight at the row's end. The name's
// "&" is read, and given in the tip, as written.
TEST_F(BackUpSheets, ALongProjectRowKeepsItsFiguresInSight) {
    const QString client = "2025/Client work/Acme Corporation Worldwide Holdings and Partners International";
    const QString project = client + "/03.06.25 Launch of the new autumn collection at the old harbour hall & pier";
    writeSettled(work->mountPoint() + "/" + project + "/Video/L001.MOV", bytes(50000, 50));
    placeInside("Backups");
    AppModel& m = checked();
    BackUpSheet& s = open(m, false);
    expectLaidOut(s, BackUpSheet::planWidth);
    ASSERT_FALSE(HasFailure());
    QCheckBox* row = tick(s, project.section('/', -1));
    ASSERT_TRUE(row);
    ASSERT_LT(row->width(), row->sizeHint().width()) << "the name is cut";
    EXPECT_EQ(row->toolTip(), Look::plainTip(project.section('/', -1)));
    QLabel* figure = row->parentWidget()->findChild<QLabel*>("figure");
    ASSERT_TRUE(figure && figure->isVisible());
    EXPECT_EQ(figure->text(), "1 file · 50 kB");
    QWidget* list = named(s, "projectList");
    ASSERT_TRUE(list);
    const QRect inList(figure->mapTo(list, QPoint(0, 0)), figure->size());
    EXPECT_TRUE(list->rect().contains(inList)) << "the figures at x " << inList.left() << " to " << inList.right()
                                               << " in a list " << list->width() << " wide";
}

// A project, a file changed since its backup and a folder on the backup drive,
// each named with no space to break the name at: every text of either page
// that names one breaks it inside the sheet, where it ran past the edge.
TEST_F(BackUpSheets, NamesWithoutSpacesBreakInsideTheSheet) {
    const QString project = "2025/Client work/Acme/03.06.25_Launch_of_the_new_autumn_collection_at_the_old_harbour_"
                            "hall_for_Acme_Worldwide";
    const QString file = "Harbour_Hall_Launch_Evening_Camera_A_Wide_Shot_of_the_Stage_and_the_Crowd_Take_01.MOV";
    const QString folder = "Backups_of_every_client_project_shot_in_the_summer_season_of_the_year_2025_on_location";
    writeSettled(work->mountPoint() + "/" + project + "/Video/" + file, bytes(70000, 60));
    writeSettled(vault->mountPoint() + "/Backups/Acme/" + project.section('/', -1) + "/Video/" + file, bytes(60000, 61));
    ASSERT_TRUE(QDir().mkpath(vault->mountPoint() + "/" + folder));
    {
        Catalog c(space.catalogPath());
        catalogueVolume(c, work->mountPoint(), DriveRole::working);
        catalogueVolume(c, vault->mountPoint(), DriveRole::backup);
    }
    placeInside("Backups");
    AppModel& m = checked();
    const auto linesFit = [&](BackUpSheet& s) {
        for (QLabel* l : s.findChildren<QLabel*>()) {
            // A line cut with "…" and given whole in its tip is the layout check's.
            if (qobject_cast<LineLimitedLabel*>(l) && !l->toolTip().isEmpty()) continue;
            if (l->isVisibleTo(&s) && !l->text().isEmpty() && l->wordWrap()) {
                SCOPED_TRACE(l->text().toStdString());
                expectLinesFit(l);
            }
        }
    };

    BackUpSheet& where = open(m, true, project);
    ASSERT_TRUE(planShown(where));
    QCoreApplication::processEvents();
    ASSERT_TRUE(text(where, "example").contains(project.section('/', -1))) << text(where, "example").toStdString();
    linesFit(where);
    BackupFolderBrowser* browser = named<BackupFolderBrowser>(where, "backupFolderBrowser");
    ASSERT_TRUE(browser);
    browser->setFolder(folder);
    ASSERT_TRUE(runUntil([&] { return text(*browser, "emptyText").contains(folder); }, 30000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(text(*browser, "caption").contains(folder));
    linesFit(where);
    QWidget* box = named(*browser, "folderBox");
    QLabel* empty = named<QLabel>(*browser, "emptyText");
    ASSERT_TRUE(box && empty);
    EXPECT_TRUE(box->rect().contains(QRect(empty->mapTo(box, QPoint(0, 0)), empty->size())))
        << "the empty list's text runs out of the list";

    BackUpSheet& plan = open(m, false, project);
    ASSERT_TRUE(planShown(plan));
    QCoreApplication::processEvents();
    ASSERT_TRUE(named<RadioRow>(plan, "keepBoth")) << "the file is changed since its backup";
    EXPECT_TRUE(named<RadioRow>(plan, "keepBoth")->accessibleName().contains(file.chopped(4)));
    linesFit(plan);
    EXPECT_EQ(LayoutCheck::problems(*dialog), QStringList());
}

TEST_F(BackUpSheets, TheFolderBrowserWalksTheBackupDrive) {
    placeInside("Backups/Acme");
    AppModel& m = checked();
    BackUpSheet& s = open(m, true);
    BackupFolderBrowser* b = named<BackupFolderBrowser>(s, "backupFolderBrowser");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->folder(), "Backups/Acme");
    auto crumbs = [&] {
        QStringList out;
        for (QToolButton* t : b->findChildren<QToolButton*>("crumb")) {
            if (t->isVisible()) out << t->accessibleName();
        }
        return out;
    };
    EXPECT_EQ(crumbs(), (QStringList{"FAKE-VAULT", "Backups", "Acme"}));
    EXPECT_EQ(text(*b, "caption"), "Backups go in “Acme”. Click a folder inside to go deeper.");
    ASSERT_TRUE(runUntil([&] { return b->shown() == QStringList{"01.06.25 Launch"}; }));

    QToolButton* back = named<QToolButton>(*b, "back");
    EXPECT_EQ(back->toolTip(), "Back");
    click(back);
    EXPECT_EQ(s.browse(), "Backups");
    ASSERT_TRUE(runUntil([&] { return b->shown() == QStringList{"Acme", "Bo"}; }));
    click(named<QToolButton>(*b, "back"));
    ASSERT_TRUE(runUntil([&] { return b->shown().contains("Archive"); }));
    EXPECT_FALSE(named<QToolButton>(*b, "back")->isEnabled());
    EXPECT_EQ(text(*b, "caption"), "Click a folder to go into it; backups go in the one you're in.");
    for (const char* never : {".hidden", "Linked"}) EXPECT_FALSE(b->shown().contains(never)) << never;
    EXPECT_TRUE(b->shown().contains("Backups"));

    // Into Archive and straight back out before its listing lands: the late listing is dropped.
    std::vector<QStringList> seen;
    QObject::connect(b->list()->model(), &QAbstractItemModel::rowsInserted, [&] {
        QStringList now;
        for (int i = 0; i < b->list()->count(); ++i) now << b->list()->item(i)->text();
        seen.push_back(now);
    });
    const auto archive = b->list()->findItems("Archive", Qt::MatchExactly);
    ASSERT_EQ(archive.size(), 1);
    QTest::mouseClick(b->list()->viewport(), Qt::LeftButton, {}, b->list()->visualItemRect(archive.front()).center());
    EXPECT_EQ(b->folder(), "Archive");
    EXPECT_TRUE(b->shown().isEmpty()) << "the top's rows are not Archive's";
    click(named<QToolButton>(*b, "back"));
    ASSERT_TRUE(poolIdle(m.pool(AppModel::Pool::userInitiated)) && drained());  // both listings have landed
    EXPECT_EQ(b->folder(), "");
    for (const QStringList& shown : seen) EXPECT_NE(shown, QStringList{"2024"}) << "Archive's listing came too late";
    EXPECT_TRUE(b->shown().contains("Archive"));

    // Walking down to an empty folder; then the drive leaves.
    b->setFolder("Archive/2024/Old");
    ASSERT_TRUE(runUntil([&] { return text(*b, "emptyText") == "No folders inside “Old”."; }, 30000));
    EXPECT_EQ(crumbs(), (QStringList{"FAKE-VAULT", "Archive", "2024", "Old"}));
    QList<QToolButton*> shownCrumbs;
    for (QToolButton* t : b->findChildren<QToolButton*>("crumb")) {
        if (t->isVisible()) shownCrumbs << t;
    }
    ASSERT_EQ(shownCrumbs.size(), 4);
    click(shownCrumbs[1]);
    EXPECT_EQ(b->folder(), "Archive") << "a crumb jumps straight to its folder";
    ASSERT_TRUE(runUntil([&] { return b->shown() == QStringList{"2024"}; }));
    for (QToolButton* t : b->findChildren<QToolButton*>("crumb")) {
        if (t->isVisible() && t->accessibleName() == "FAKE-VAULT") click(t);
    }
    EXPECT_EQ(s.browse(), "") << "the drive's crumb goes to its top";
    ASSERT_TRUE(runUntil([&] { return b->shown().contains("Backups"); }));
    StandInDrives::mounts(m).erase(vaultId);
    m.standInChanged(AppModel::Field::mounts);
    EXPECT_TRUE(b->shown().isEmpty());
    EXPECT_EQ(text(*b, "emptyText"), "FAKE-VAULT isn't plugged in.");
}

// The folder stored for backups is gone from the backup drive, and the where
// page opens on it: the browser says so, and the main button stays off, so
// the gone folder is not stored again; a folder that is there is taken.
TEST_F(BackUpSheets, AFolderThatIsGoneIsNotTakenOnTheWherePage) {
    placeInside("Gone");
    AppModel& m = checked();
    BackUpSheet& s = open(m, true);
    ASSERT_FALSE(s.sameFolders());
    ASSERT_EQ(s.browse(), "Gone");
    BackupFolderBrowser* b = named<BackupFolderBrowser>(s, "backupFolderBrowser");
    ASSERT_TRUE(b);
    ASSERT_TRUE(planShown(s));
    ASSERT_TRUE(runUntil([&] { return !b->listing(); }));
    EXPECT_EQ(text(*b, "emptyText"), "\u201cGone\u201d isn't on FAKE-VAULT any more.");
    EXPECT_FALSE(named<KitButton>(s, "mainButton")->isEnabled());
    s.useThis();
    EXPECT_TRUE(s.askingWhere()) << "nothing stored";

    click(named<QToolButton>(*b, "back"));
    ASSERT_TRUE(runUntil([&] { return b->shown().contains("Backups"); }));
    const auto items = b->list()->findItems("Backups", Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    QTest::mouseClick(b->list()->viewport(), Qt::LeftButton, {}, b->list()->visualItemRect(items.front()).center());
    ASSERT_EQ(s.browse(), "Backups");
    ASSERT_TRUE(planShown(s));
    ASSERT_TRUE(runUntil([&] { return !b->listing(); }));
    EXPECT_TRUE(named<KitButton>(s, "mainButton")->isEnabled());
    s.useThis();
    EXPECT_FALSE(s.askingWhere());
    EXPECT_EQ(setting(m, where()), "in:Backups");
}

// The plan page: every project ticked to start with, the list's height, the
// figures of each project (new, changed only, mixed), the changed files'
// choice, the status lines; unticking drives the plan and the button.
TEST_F(BackUpSheets, ThePlanPageFollowsTheTicks) {
    placeInside("Backups");
    AppModel& m = checked();
    BackUpSheet& s = open(m, false);
    ASSERT_FALSE(s.askingWhere());
    EXPECT_EQ(s.ticked(), (QSet<QString>{wedding, launch, portrait}));
    EXPECT_EQ(named(s, "projectList")->height(), 3 * 24 + 20);
    EXPECT_EQ(named<KitButton>(s, "mainButton")->text(), "Checking…");
    EXPECT_FALSE(named<KitButton>(s, "mainButton")->isEnabled());
    ASSERT_TRUE(planShown(s));
    EXPECT_EQ(named<QLabel>(s, "heading")->text(), "Back up to FAKE-VAULT");
    auto figure = [&](const QString& project) {
        return tick(s, project.section('/', -1))->parentWidget()->findChild<QLabel*>("figure")->text();
    };
    EXPECT_EQ(figure(wedding), "3 files · 450 kB");
    EXPECT_EQ(figure(launch), "1 changed · 120 kB");
    EXPECT_EQ(figure(portrait), "2 files · 170 kB");
    QWidget* changed = named(s, "changedBlock");
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->findChildren<QLabel*>().front()->text(), "Changed since the last backup (2)");
    const QString dated = BackupTo::datedName(s.preview()->changed.front().name, m.now());
    EXPECT_EQ(named<RadioRow>(s, "keepBoth")->accessibleName(),
              "Keep both: back up the new one beside it, as “" + dated + "”");
    // Both choices drawn whole, however the sheet shares its height out.
    QCoreApplication::processEvents();
    for (const char* choice : {"keepBoth", "leaveThem"}) {
        RadioRow* row = named<RadioRow>(s, choice);
        EXPECT_GE(row->height(), row->heightForWidth(row->width())) << choice;
    }
    EXPECT_TRUE(text(s, "amountLine").startsWith("740 kB · 6 files · ")) << text(s, "amountLine").toStdString();
    EXPECT_TRUE(text(s, "amountLine").endsWith(" free on FAKE-VAULT"));
    EXPECT_EQ(text(s, "timeLine"), "About 1 min");
    EXPECT_EQ(named<KitButton>(s, "mainButton")->text(), "Back up 3 projects");

    // Leaving changed files for now: they drop out of what is copied.
    click(named(s, "leaveThem"));
    EXPECT_FALSE(s.keepBoth());
    ASSERT_TRUE(planShown(s));
    EXPECT_EQ(figure(launch), "0 files · 0 bytes");

    click(tick(s, "31.05.25 Wedding"));
    EXPECT_EQ(s.ticked(), (QSet<QString>{launch, portrait}));
    ASSERT_TRUE(planShown(s));
    EXPECT_EQ(named<KitButton>(s, "mainButton")->text(), "Back up 2 projects");
    click(tick(s, "01.06.25 Launch"));
    ASSERT_TRUE(planShown(s));
    EXPECT_EQ(named<KitButton>(s, "mainButton")->text(), "Back up 1 project");
    click(tick(s, "02.06.25 Portrait"));
    ASSERT_TRUE(planShown(s));
    EXPECT_EQ(named<KitButton>(s, "mainButton")->text(), "Back up 0 projects");
    EXPECT_FALSE(named<KitButton>(s, "mainButton")->isEnabled());
}

// A project's box shows, ticked or not, on a light and on a dark desktop: an
// empty box is never lost against the window, so the user sees it can be ticked.
TEST_F(BackUpSheets, AProjectsBoxShowsTickedOrNotLightAndDark) {
    placeInside("Backups");
    AppModel& m = checked();
    BackUpSheet& s = open(m, false);
    ASSERT_TRUE(planShown(s));
    QCheckBox* wedding = tick(s, "31.05.25 Wedding");
    QCheckBox* launchTick = tick(s, "01.06.25 Launch");
    ASSERT_TRUE(wedding && launchTick);
    click(wedding);
    ASSERT_FALSE(wedding->isChecked());
    ASSERT_TRUE(launchTick->isChecked());
    for (const bool dark : {false, true}) {
        dialog->setPalette(Appearance::scheme(dark));
        for (QCheckBox* box : {wedding, launchTick}) {
            EXPECT_GE(tickBoxEdgeContrast(*box), 40)
                << (box->isChecked() ? "ticked" : "unticked") << (dark ? " in dark" : " in light");
        }
    }
}

// A ticked project leaves the list while the sheet is open: backed up
// meanwhile (the backup lands and the check that follows finds it there), or
// being checked again. The ticks counted, and what is queued, are of the
// projects listed; one that comes back keeps the tick the user left it with.
TEST_F(BackUpSheets, OnlyTheListedProjectsAreTickedCountedAndQueued) {
    placeInside("Backups");
    AppModel& m = checked();
    BackupAsks::of(m).askBackUp(workId, vaultId, {});
    BackUpSheet& s = open(m, false);
    ASSERT_TRUE(planShown(s));
    ASSERT_EQ(s.ticked(), (QSet<QString>{wedding, launch, portrait}));
    KitButton* main = named<KitButton>(s, "mainButton");

    m.backupRunner().start(BackupJob{.id = QUuid::createUuid(), .working = workId, .backup = vaultId,
                                     .folders = {wedding}, .label = "31.05.25 Wedding", .aboveOK = true},
                           false);
    ASSERT_TRUE(runUntil([&] { return !tick(s, "31.05.25 Wedding"); }, 60000)) << "the wedding is backed up";
    ASSERT_TRUE(finished(m.backupsSettled(), 30000));
    ASSERT_TRUE(planShown(s));
    EXPECT_EQ(s.ticked(), (QSet<QString>{launch, portrait}));
    EXPECT_EQ(main->text(), "Back up 2 projects");

    // The launch goes back to being checked, then is listed again.
    const Check2Result before = *check2Of(m, workId);
    const auto launchChecked = [&](bool again) {
        Check2Result result = before;
        for (Check2Result::Project& p : result.projects) {
            if (again && p.path == launch) p.notConfirmed = p.notBackedUp;
        }
        StandInDrives::check2(m)[workId] = result;
        m.standInChanged(AppModel::Field::check2);
        return runUntil([&] { return (tick(s, "01.06.25 Launch") == nullptr) == again; });
    };
    ASSERT_TRUE(launchChecked(true));
    ASSERT_TRUE(planShown(s));
    EXPECT_EQ(s.ticked(), (QSet<QString>{portrait}));
    EXPECT_EQ(main->text(), "Back up 1 project");
    ASSERT_TRUE(launchChecked(false));
    EXPECT_TRUE(tick(s, "01.06.25 Launch")->isChecked());
    ASSERT_TRUE(planShown(s));
    EXPECT_EQ(main->text(), "Back up 2 projects");

    // Only the portrait left: the one project is named, and only it is queued.
    ASSERT_TRUE(launchChecked(true));
    ASSERT_TRUE(planShown(s));
    m.backupRunner().togglePause();
    click(main);
    ASSERT_EQ(m.backupRunner().jobs().size(), 1u);
    EXPECT_EQ(m.backupRunner().jobs().front().folders, (std::vector<QString>{portrait}));
    EXPECT_EQ(m.backupRunner().jobs().front().label, "02.06.25 Portrait");
    m.backupRunner().stop(std::nullopt, false);
}

// The notes: projects still being checked, and a plan's problem in red that
// stops the backup.
TEST_F(BackUpSheets, NotesAndProblems) {
    placeInside("Gone");
    AppModel& m = checked();
    Check2Result result = (*check2Of(m, workId));
    Check2Result::Project waiting = Check2Result::Project::folder("2025/Client work/Bo/03.06.25 Studio");
    waiting.name = "03.06.25 Studio";
    waiting.kind = Check2Result::Project::Kind::shoot;
    waiting.notBackedUp = waiting.notConfirmed = {"2025/Client work/Bo/03.06.25 Studio/S1.MOV"};
    waiting.unconfirmed = 1;
    result.projects.push_back(waiting);
    StandInDrives::check2(m)[workId] = result;
    m.standInChanged(AppModel::Field::check2);
    BackUpSheet& s = open(m, false);
    ASSERT_TRUE(planShown(s));
    EXPECT_EQ(text(s, "stillChecking"),
              "1 more project is still being checked against FAKE-VAULT. It shows here once Veskar knows what isn't on it.");
    QLabel* problem = named<QLabel>(s, "problem");
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->text(), s.preview()->copy.problems.front().sentence);
    EXPECT_EQ(problem->palette().color(QPalette::WindowText), Look::statusRed());
    EXPECT_FALSE(named(s, "amountLine"));
    EXPECT_FALSE(named<KitButton>(s, "mainButton")->isEnabled());
}

// A plan that cannot be worked out (the catalogue fails to read) says so in
// red on either page, in place of a spinner that would never end; nothing can
// be backed up from it, and the next change asks anew and shows the plan.
TEST_F(BackUpSheets, APlanThatCannotBeWorkedOutSaysSo) {
    placeInside("Backups");
    AppModel& m = checked();
    auto failing = std::make_shared<std::atomic<bool>>(true);
    BackupAsks::of(m).preview().setPlanner(
        [failing](const BackupPreview::Ask&, Catalog&, Date, const auto&, const WorkContext&) -> BackupTo::Plan {
            if (*failing) throw Catalog::CatalogError(QStringLiteral("disk I/O error"));
            return BackupTo::Plan{};
        });
    const QString said = "Veskar couldn't work out what to back up to FAKE-VAULT. catalogue: disk I/O error";
    const auto saysSo = [&](BackUpSheet& s) {
        ASSERT_TRUE(runUntil([&] { return !s.workingOut(); }, 30000)) << "still working it out";
        QLabel* problem = named<QLabel>(s, "problem");
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->text(), said);
        EXPECT_EQ(problem->palette().color(QPalette::WindowText), Look::statusRed());
        for (Spinner* spinner : s.findChildren<Spinner*>()) EXPECT_FALSE(spinner->isVisible());
        EXPECT_FALSE(named(s, "workingOut"));
        EXPECT_FALSE(named<KitButton>(s, "mainButton")->isEnabled());
    };

    saysSo(open(m, true));
    BackupAsks::of(m).askBackUp(workId, vaultId, {});
    BackUpSheet& s = open(m, false);
    saysSo(s);
    EXPECT_FALSE(s.preview());
    EXPECT_EQ(named<KitButton>(s, "mainButton")->text(), "Back up 3 projects");
    s.backUp();
    EXPECT_TRUE(BackupAsks::of(m).backupAsk()) << "nothing queued, the sheet stays";

    failing->store(false);
    click(tick(s, "31.05.25 Wedding"));
    ASSERT_TRUE(planShown(s));
    EXPECT_FALSE(named(s, "problem"));
}

// The queued job, with the runner held: exactly the ticked projects. A plan
// prepared ahead lets the runner make no folders without asking; one the sheet
// worked out afresh does; and missing folders send the user to the where page
// to agree first.
TEST_F(BackUpSheets, TheQueuedJobAndWhenItMayMakeFolders) {
    placeInside("Backups");
    AppModel& m = checked();
    m.backupRunner().togglePause();
    BackupPreview::Ask ahead{workId, vaultId, BackupTo::Place::inside("Backups"), {launch, wedding, portrait}, true, {}};
    for (const Check2Result::Project& p : (*check2Of(m, workId)).projects) ahead.projects << p.path;
    const QFuture<BackupTo::Plan> prepared = BackupAsks::of(m).preview().plan(ahead);
    ASSERT_TRUE(runUntil([&] { return prepared.isFinished(); }, 30000));

    const struct {
        const char* what;
        bool prepare;
        bool aboveOK;
    } cases[] = {{"prepared ahead", true, false}, {"worked out here", false, true}};
    for (const auto& c : cases) {
        if (!c.prepare) m.catalog().setHash(workId, m.catalog().files(workId).front().path, "feedfacefeedfacefeedfacefeedface", m.now());
        BackupAsks::of(m).askBackUp(workId, vaultId, {});
        BackUpSheet& s = open(m, BackupAsks::of(m).backupAsk()->askWhere);
        ASSERT_TRUE(planShown(s));
        EXPECT_EQ(s.previewAhead(), c.prepare) << c.what;
        const size_t before = m.backupRunner().jobs().size();
        click(named<KitButton>(s, "mainButton"));
        ASSERT_EQ(m.backupRunner().jobs().size(), before + 1) << c.what;
        const BackupJob& job = m.backupRunner().jobs().back();
        EXPECT_EQ(job.working, workId);
        EXPECT_EQ(job.backup, vaultId);
        EXPECT_EQ(job.folders, (std::vector<QString>{launch, wedding, portrait})) << "in the list's order";
        EXPECT_TRUE(job.paths.empty());
        EXPECT_EQ(job.label, "3 projects");
        EXPECT_FALSE(job.card);
        EXPECT_TRUE(job.keepBoth);
        EXPECT_EQ(job.aboveOK, c.aboveOK) << c.what;
        EXPECT_FALSE(BackupAsks::of(m).backupAsk()) << "the sheet closes once the job is queued";
    }

    // The same folders: the drive lacks the year; the back-up button asks first.
    m.backupChoicesKeeping().setPlace(vaultId, BackupTo::Place::sameFolders());
    BackupAsks::of(m).askBackUp(workId, vaultId, wedding);
    BackUpSheet& s = open(m, BackupAsks::of(m).backupAsk()->askWhere, wedding);
    ASSERT_TRUE(planShown(s));
    EXPECT_EQ(s.ticked(), (QSet<QString>{wedding})) << "only the projects under the folder";
    EXPECT_EQ(named<KitButton>(s, "mainButton")->text(), "Back up 1 project");
    const size_t before = m.backupRunner().jobs().size();
    click(named<KitButton>(s, "mainButton"));
    EXPECT_TRUE(s.askingWhere()) << "the missing folders are shown first";
    EXPECT_EQ(m.backupRunner().jobs().size(), before);
    ASSERT_TRUE(planShown(s));
    click(named<KitButton>(s, "mainButton"));
    ASSERT_FALSE(s.askingWhere());
    ASSERT_TRUE(planShown(s));
    click(named<KitButton>(s, "mainButton"));
    ASSERT_EQ(m.backupRunner().jobs().size(), before + 1);
    EXPECT_TRUE(m.backupRunner().jobs().back().aboveOK);
    EXPECT_EQ(m.backupRunner().jobs().back().label, "31.05.25 Wedding");
}

// The plan on show is for earlier ticks while the one for the new ticks is
// worked out (held here): a project newly ticked whose year the backup drive
// lacks is queued all the same, but the runner asks before it makes the
// folders the user was never shown.
TEST_F(BackUpSheets, APlanForEarlierTicksLetsTheRunnerMakeNoFolders) {
    const QString studio = "2024/Client work/Cy/05.06.24 Studio";
    writeSettled(work->mountPoint() + "/" + studio + "/Video/S001.MOV", bytes(60000, 40));
    ASSERT_TRUE(QDir().mkpath(vault->mountPoint() + "/2025/Client work"));
    {
        Catalog c(space.catalogPath());
        catalogueVolume(c, work->mountPoint(), DriveRole::working);
        BackupTo::setPlace(vaultId, BackupTo::Place::sameFolders(), c);
        BackupTo::setOn(vaultId, true, c);
    }
    AppModel& m = checked();
    m.backupRunner().togglePause();
    BackupAsks::of(m).askBackUp(workId, vaultId, {});
    BackUpSheet& s = open(m, false);
    ASSERT_TRUE(planShown(s));
    ASSERT_TRUE(s.ticked().contains(studio));
    click(tick(s, "05.06.24 Studio"));
    ASSERT_TRUE(planShown(s));
    ASSERT_TRUE(s.preview()->missingAbove.isEmpty()) << "2025's folders are there";
    ASSERT_FALSE(s.previewAhead());

    const auto hold = std::make_shared<HeldStep>();
    BackupAsks::of(m).preview().setPlanner([hold](const BackupPreview::Ask& a, Catalog& c, Date now, const auto& report,
                                                  const WorkContext& work) {
        if (hold->times++ == 0) {
            hold->reached.release();
            hold->goOn.tryAcquire(1, 60000);
        }
        QStringList paths;
        for (const QString& folder : a.folders) paths += BackupTo::files(folder, a.working, c);
        return BackupTo::plan(a.working, a.backup, paths, c, a.keepBoth, a.place, nullptr, now, a.projects, report, work);
    });
    click(tick(s, "05.06.24 Studio"));
    ASSERT_TRUE(hold->reached.tryAcquire(1, 30000));
    ASSERT_TRUE(s.preview() && s.workingOut()) << "the earlier plan stays on show meanwhile";
    KitButton* main = named<KitButton>(s, "mainButton");
    EXPECT_EQ(main->text(), "Back up 4 projects");
    click(main);
    hold->goOn.release();
    ASSERT_EQ(m.backupRunner().jobs().size(), 1u);
    const BackupJob job = m.backupRunner().jobs().front();
    EXPECT_TRUE(std::find(job.folders.begin(), job.folders.end(), studio) != job.folders.end());
    EXPECT_FALSE(job.aboveOK) << "the plan shown was not worked out for these ticks";

    m.backupRunner().togglePause();
    ASSERT_TRUE(runUntil([&] { return m.backupRunner().needsFolders().contains(job.id); }, 60000));
    EXPECT_EQ(m.backupRunner().needsFolders().at(job.id), (std::vector<QString>{"2024", "2024/Client work"}));
    EXPECT_FALSE(QFileInfo::exists(vault->mountPoint() + "/2024")) << "made without asking";
    m.backupRunner().stop(std::nullopt, false);
}

// The backup drive pulled while the plan page shows: the plan is worked out
// again and says the drive isn't plugged in, and nothing can be backed up to
// it; put back, the plan for it is shown again and the button is on.
TEST_F(BackUpSheets, ThePlanFollowsTheBackupDriveUnpluggedAndBack) {
    placeInside("Backups");
    AppModel& m = checked();
    BackupAsks::of(m).askBackUp(workId, vaultId, {});
    BackUpSheet& s = open(m, false);
    ASSERT_TRUE(planShown(s));
    KitButton* main = named<KitButton>(s, "mainButton");
    ASSERT_TRUE(main->isEnabled());
    ASSERT_TRUE(named(s, "amountLine"));

    const QString point = vault->mountPoint();
    emit events().aboutToUnmount(point);
    ASSERT_TRUE(vault->volume->unmount());
    emit events().unmounted(point);
    ASSERT_TRUE(runUntil([&] { return !m.plugged(vaultId); }));
    ASSERT_TRUE(planShown(s));
    QLabel* problem = named<QLabel>(s, "problem");
    ASSERT_TRUE(problem) << "the plan on show is for the drive as it was";
    EXPECT_EQ(problem->text(), "FAKE-VAULT isn't plugged in as a backup drive.");
    EXPECT_FALSE(named(s, "amountLine")) << "no free space is told of a drive that is gone";
    EXPECT_FALSE(main->isEnabled());
    s.backUp();
    EXPECT_TRUE(m.backupRunner().jobs().empty());

    ASSERT_TRUE(vault->volume->remount());
    emit events().mounted(point);
    ASSERT_TRUE(runUntil([&] { return m.plugged(vaultId) != nullptr; }, 30000));
    ASSERT_TRUE(runUntil([&] { return !named(s, "problem"); }, 30000));
    ASSERT_TRUE(planShown(s));
    EXPECT_TRUE(named(s, "amountLine"));
    EXPECT_TRUE(main->isEnabled());
}

// While checks are switched off the runner takes no job: the button is off,
// and the sheet stays open rather than pretend the backup was queued.
TEST_F(BackUpSheets, NoBackupWhileChecksAreOff) {
    placeInside("Backups");
    AppModel& m = checked();
    BackupAsks::of(m).askBackUp(workId, vaultId, {});
    BackUpSheet& s = open(m, false);
    ASSERT_TRUE(planShown(s));
    record->asleep = true;
    m.standInChanged(AppModel::Field::check2);
    EXPECT_FALSE(named<KitButton>(s, "mainButton")->isEnabled());
    s.backUp();
    EXPECT_FALSE(BackupAsks::of(m).start(BackupJob{.id = QUuid::createUuid(), .working = workId, .backup = vaultId,
                                                   .folders = {wedding}, .label = "x"}))
        << "the runner refuses, and the model says so";
    EXPECT_TRUE(m.backupRunner().jobs().empty());
    EXPECT_TRUE(BackupAsks::of(m).backupAsk()) << "the sheet stays";
}

// Drives without a name are named on the where page by the folder each was
// mounted at.
TEST_F(BackUpSheets, TheWherePageNamesNamelessDrivesByTheirFolders) {
    AppModel& m = checked();
    for (DriveRecord& d : StandInDrives::records(m)) {
        d.name.clear();
        d.lastMount = d.uuid == workId ? "/media/someone/WORK" : "/media/someone/NO NAME";
    }
    BackUpSheet& s = open(m, true);
    ASSERT_TRUE(s.askingWhere());
    EXPECT_EQ(named<QLabel>(s, "heading")->text(), "Where should backups go on NO NAME?");
    EXPECT_EQ(named<RadioRow>(s, "sameFolders")->accessibleName(), "Same folders as on WORK");
    EXPECT_EQ(named<RadioRow>(s, "insideFolder")->accessibleName(), "Inside a folder already on NO NAME");
}

// The keyboard alone: Tab in reading order, the arrows pick a radio row (a
// screen reader meets radio buttons), Space ticks, Return presses the main
// button, Escape cancels.
TEST_F(BackUpSheets, TheKeyboardAlone) {
    AppModel& m = checked();
    BackUpSheet& s = openForKeys(m, true);
    ASSERT_FALSE(HasFailure());
    RadioRow* same = named<RadioRow>(s, "sameFolders");
    RadioRow* inside = named<RadioRow>(s, "insideFolder");
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(same);
    ASSERT_TRUE(spoken);
    EXPECT_EQ(spoken->role(), QAccessible::RadioButton);
    EXPECT_TRUE(spoken->state().checked);
    EXPECT_EQ(spoken->text(QAccessible::Name), "Same folders as on FAKE-WORK");

    same->setFocus();
    QTest::keyClick(same, Qt::Key_Down);
    EXPECT_TRUE(inside->hasFocus());
    EXPECT_FALSE(s.sameFolders()) << "the arrow picks the row it reaches";
    QTest::keyClick(inside, Qt::Key_Up);
    EXPECT_TRUE(s.sameFolders());
    EXPECT_TRUE(same->hasFocus());

    // Tab stops at the chosen row of a radio group only, as it does for radio buttons.
    ASSERT_TRUE(planShown(s));
    const QStringList expected{"sameFolders", "cancelButton", "mainButton"};
    QStringList order;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(QApplication::focusWidget());
        order << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(order, expected);

    ASSERT_TRUE(planShown(s));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_FALSE(s.askingWhere()) << "Return pressed the where page's button";
    EXPECT_EQ(setting(m, where()), "same");
    ASSERT_TRUE(planShown(s));
    QCheckBox* first = tick(s, "01.06.25 Launch");
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Space);
    EXPECT_FALSE(s.ticked().contains(launch));
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), tick(s, "31.05.25 Wedding")) << "the rows in reading order";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(BackupAsks::of(m).backupAsk());
}

// Tab goes from control to control, through the folder browser on the where
// page and the project list on the plan page, and never stops on the box
// around them, where nothing shows the focus and nothing is said of it.
TEST_F(BackUpSheets, TabStopsOnlyAtControls) {
    placeInside("Backups");
    AppModel& m = checked();
    const auto walk = [&](QWidget* from, int steps) {
        from->setFocus(Qt::TabFocusReason);
        QStringList out;
        for (int i = 0; i < steps; ++i) {
            QWidget* f = QApplication::focusWidget();
            if (!f) break;
            out << f->objectName();
            QTest::keyClick(f, Qt::Key_Tab);
        }
        return out;
    };
    BackUpSheet& where = openForKeys(m, true);
    ASSERT_FALSE(HasFailure());
    ASSERT_FALSE(where.sameFolders()) << "the stored folder is picked";
    EXPECT_EQ(walk(named(where, "insideFolder"), 8), (QStringList{"insideFolder", "back", "crumb", "crumb", "folderList",
                                                                  "cancelButton", "mainButton", "insideFolder"}));
    BackUpSheet& plan = openForKeys(m, false);
    ASSERT_TRUE(plan.preview());
    EXPECT_EQ(walk(named(plan, "cancelButton"), 7),
              (QStringList{"cancelButton", "mainButton", "tick", "tick", "tick", "keepBoth", "cancelButton"}));
}

// The project list is made again when a project leaves it (being checked
// again, say) while the keyboard is on another project's tick: the keyboard
// stays on that tick, and the next Space unticks that project, no other.
TEST_F(BackUpSheets, TheKeyboardKeepsItsTickWhenTheListIsMadeAgain) {
    AppModel& m = checked();
    BackUpSheet& s = openForKeys(m, false);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(s.ticked(), (QSet<QString>{wedding, launch, portrait}));
    const auto shownTick = [&](const QString& project) {
        QCheckBox* t = tick(s, project);
        return t && t->isVisible() ? t : nullptr;
    };
    ASSERT_TRUE(shownTick("02.06.25 Portrait"));
    shownTick("02.06.25 Portrait")->setFocus(Qt::TabFocusReason);

    Check2Result result = *check2Of(m, workId);
    for (Check2Result::Project& p : result.projects) {
        if (p.path == launch) p.notConfirmed = p.notBackedUp;
    }
    StandInDrives::check2(m)[workId] = result;
    m.standInChanged(AppModel::Field::check2);
    ASSERT_TRUE(runUntil([&] { return !shownTick("01.06.25 Launch") && shownTick("02.06.25 Portrait"); }));
    ASSERT_TRUE(planShown(s));
    EXPECT_EQ(QApplication::focusWidget(), shownTick("02.06.25 Portrait"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(s.ticked(), (QSet<QString>{wedding}));
    EXPECT_TRUE(m.backupRunner().jobs().empty());
}

// Return pressed twice in quick succession (both presses reach the sheet
// before the window takes it down), or the button clicked twice: the backup
// is queued once.
TEST_F(BackUpSheets, TheBackupIsQueuedOnceHoweverOftenItIsAskedFor) {
    placeInside("Backups");
    AppModel& m = checked();
    m.backupRunner().togglePause();
    BackUpSheet& s = openForKeys(m, false);
    ASSERT_FALSE(HasFailure());
    auto* main = named<KitButton>(s, "mainButton");
    ASSERT_TRUE(main && main->isEnabled());
    main->setFocus(Qt::TabFocusReason);
    QTest::keyClick(main, Qt::Key_Return);
    QTest::keyClick(main, Qt::Key_Return);
    click(main);
    EXPECT_EQ(m.backupRunner().jobs().size(), 1u);
    EXPECT_FALSE(main->isEnabled()) << "a sheet that queued its backup offers it no more";
}

// With the keyboard moved onto Cancel (by Tab), Return cancels: nothing is
// queued, where the main button would have backed up.
TEST_F(BackUpSheets, ReturnPressesTheButtonTabbedTo) {
    AppModel& m = checked();
    BackUpSheet& s = openForKeys(m, false);
    ASSERT_FALSE(HasFailure());
    auto* main = named<KitButton>(s, "mainButton");
    auto* cancel = named<KitButton>(s, "cancelButton");
    ASSERT_TRUE(main && cancel);
    ASSERT_TRUE(main->isEnabled());
    main->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 20 && QApplication::focusWidget() != cancel; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), cancel);
    QTest::keyClick(cancel, Qt::Key_Return);
    EXPECT_FALSE(BackupAsks::of(m).backupAsk());
    EXPECT_TRUE(m.backupRunner().jobs().empty());
}

// End to end through the main window: the request raises the sheet on the
// where page; clicks choose the same folders and use them, one project is
// unticked and Return queues the rest; once the runner has run, the ticked
// projects' files are on the backup drive byte for byte and the unticked one's
// are not.
TEST_F(BackUpSheets, FromTheRequestToTheFilesOnTheBackupDrive) {
    AppModel& m = checked();
    MainView view(m);
    BackupAsks::of(m).askBackUp(workId, vaultId, {});
    ASSERT_TRUE(runUntil([&] { return view.presentedName() == "backUp"; }));
    auto* d = qobject_cast<SheetDialog*>(view.presented());
    ASSERT_TRUE(d);
    auto& s = *static_cast<BackUpSheet*>(d->content());
    EXPECT_TRUE(s.askingWhere());
    ASSERT_TRUE(planShown(s));
    ASSERT_TRUE(runUntil([&] { return named(s, "sameFolders") != nullptr; }));
    click(named(s, "sameFolders"));
    click(named<KitButton>(s, "mainButton"));
    ASSERT_FALSE(s.askingWhere());
    ASSERT_TRUE(planShown(s));
    click(tick(s, "01.06.25 Launch"));
    ASSERT_TRUE(planShown(s));
    QTest::keyClick(d, Qt::Key_Return);
    ASSERT_EQ(m.backupRunner().jobs().size(), 1u);
    EXPECT_EQ(m.backupRunner().jobs().front().folders, (std::vector<QString>{wedding, portrait}));
    ASSERT_TRUE(runUntil([&] { return !view.presented(); }));
    EXPECT_FALSE(BackupAsks::of(m).backupAsk());
    ASSERT_TRUE(runUntil([&] { return m.backupRunner().jobs().empty() && !m.backupRunner().isRunning(vaultId); }, 60000));
    const QString w = work->mountPoint(), v = vault->mountPoint();
    for (int i = 1; i <= 3; ++i) {
        const QString f = wedding + QString("/Video/A00%1.MOV").arg(i);
        EXPECT_EQ(read(v + "/" + f), read(w + "/" + f)) << f.toStdString();
    }
    const QByteArray launchBytes = read(w + "/" + launch + "/Video/B001.MOV");
    for (const QString& f : filesUnder(v)) {
        EXPECT_NE(read(v + "/" + f), launchBytes) << "the unticked launch was copied to " << f.toStdString();
    }
    EXPECT_TRUE(filesUnder(v).contains("Backups/Acme/01.06.25 Launch/Video/B001.MOV")) << "its earlier copy is left alone";
}

// The sheet's row keeps its place among the window's sheets, whatever the
// order the rows were installed in: a copy result shows before it.
TEST_F(BackUpSheets, TheSheetWaitsBehindEarlierSheetsAndThePopover) {
    ShootSheets::install();  // after the back-up sheet's row
    AppModel& m = checked();
    MainView view(m);
    m.popover().setShown(true);
    BackupAsks::of(m).askBackUp(workId, vaultId, {});
    ASSERT_TRUE(drained());
    EXPECT_FALSE(view.presented()) << "held back while the popover shows";
    m.copyOutcomes().setResult(CopyOutcomes::CopyResult{"CARD", {}, {}});
    m.popover().setShown(false);
    ASSERT_TRUE(runUntil([&] { return view.presentedName() == "copyResult"; }));
    m.copyOutcomes().setResult(std::nullopt);
    ASSERT_TRUE(runUntil([&] { return view.presentedName() == "backUp"; }));
    QTest::keyClick(view.presented(), Qt::Key_Escape);
    ASSERT_TRUE(runUntil([&] { return !view.presented(); }));
    EXPECT_FALSE(BackupAsks::of(m).backupAsk()) << "the user's dismissal clears the request";
    EXPECT_EQ(setting(m, where()), "(none)") << "Cancel writes nothing";
}
