// The main window over a real model and catalog: the page and the title, the
// presenter of sheets and alerts, the sidebar and the header bar, clicked and
// typed at for real (offscreen, fixed locale, scale 1).
#include "Application.h"
#include "VeskarUI/StdText.h"
#include "Harness.h"
#include "Screenshots/LayoutCheck.h"

#include "VeskarModel/Messages.h"
#include "VeskarModel/ModelMessage.h"
#include "VeskarModel/Popover.h"
#include "VeskarUI/Backups/BackupSetupSheetRow.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/MainWindow/HeaderBar.h"
#include "VeskarUI/MainWindow/MainView.h"
#include "VeskarUI/MainWindow/RolePrompt.h"
#include "VeskarUI/MainWindow/Sidebar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

using Kind = MainView::PageChoice::Kind;

struct Drive {
    QString id;
    QString name;
    DriveRole role;
    bool plugged = false;
};

class Window : public ModelFixture {
protected:
    void SetUp() override {
        ensureApplication();
        BackupSetupSheetRow::install();
    }

    // A model over a catalog holding these drives; the plugged ones get a mount.
    AppModel& startWith(const std::vector<Drive>& drives) {
        {
            Catalog c(space.catalogPath());
            int n = 0;
            for (const Drive& d : drives) catalogueDrive(c, d.id, d.name, d.role, Date::fromReference(1000 + n++));
        }
        AppModel& m = start();
        for (const Drive& d : drives) {
            if (d.plugged) plug(d.id);
        }
        return m;
    }
    void plug(const QString& id) {
        StandInDrives::mounts(model())[id] = space.volumeRoot() + "/" + id;
        model().standInChanged(AppModel::Field::mounts);
    }
    void settle() { QCoreApplication::processEvents(); QCoreApplication::processEvents(); }
    static QString labelText(QWidget* in, const char* name) {
        auto* l = in->findChild<QLabel*>(name);
        return l ? l->text() : QString("<none>");
    }
};

TEST_F(Window, PageAndTitleFollowTheSelectionAndRole) {
    AppModel& m = startWith({{"C1", "FAKE Card", DriveRole::card},
                             {"W1", "FAKE Work", DriveRole::working},
                             {"B1", "FAKE Back", DriveRole::backup},
                             {"I1", "FAKE Ign", DriveRole::ignore},
                             {"U1", "FAKE New", DriveRole::unassigned}});
    MainView view(m);
    struct Case {
        std::optional<QString> select;
        Kind kind;
        QString text, title;
    };
    const QString noWorking = "Plug in a card.";  // a working drive is known
    const Case cases[] = {
        {"C1", Kind::card, "", "FAKE Card"},
        {"W1", Kind::working, "", "FAKE Work"},
        {"B1", Kind::backup, "", "FAKE Back"},
        {"I1", Kind::placeholder, "FAKE Ign is set to Ignore.", "FAKE Ign"},
        {"U1", Kind::placeholder, "FAKE New isn't set up yet. Plug it in and choose what it's for.", "FAKE New"},
        {"gone", Kind::placeholder, noWorking, "Veskar"},  // a stale selection is no selection
        {std::nullopt, Kind::placeholder, noWorking, "Veskar"},
    };
    for (const Case& c : cases) {
        m.setSelection(c.select);
        EXPECT_EQ(view.shownPage().kind, c.kind) << s(c.select.value_or("none"));
        EXPECT_EQ(view.shownPage().text, c.text);
        EXPECT_EQ(view.windowTitle(), c.title);
        if (c.kind == Kind::placeholder) {
            EXPECT_EQ(qobject_cast<Placeholder*>(view.page())->text(), c.text);
        }
    }

    // Checks switched off: the switched-off page whatever is selected; the title stays.
    record->asleep = true;
    m.setSelection(QString("C1"));
    MainView asleep(m);
    EXPECT_EQ(asleep.shownPage().kind, Kind::asleep);
    EXPECT_EQ(asleep.windowTitle(), "FAKE Card");
    EXPECT_FALSE(asleep.findChild<QToolButton*>("back")->isVisibleTo(&asleep));
    EXPECT_FALSE(asleep.findChild<QToolButton*>("sortDownloads")->isVisibleTo(&asleep));
    EXPECT_FALSE(asleep.findChild<SidebarList*>()->isVisibleTo(&asleep));
}

// A card's check result whose colour is `status`: a red file, or every file green from memory.
Check1Result checked(const QString& card, Status status) {
    Check1Result r;
    r.cardUUID = card;
    Check1Result::File f;
    f.path = "DCIM/A.JPG";
    f.camera = "Sony FX3";
    f.status = status;
    r.files.push_back(f);
    if (status == Status::green) r.fromMemory = Date::fromReference(0);
    return r;
}

AppModel::PendingDrive pending(const QString& id, const QString& name, DriveRole suggestion, bool card) {
    AppModel::PendingDrive p;
    p.id = id;
    p.name = name;
    p.suggestion = suggestion;
    p.looksLikeCard = card;
    p.capacity = 64'000'000'000;
    p.medium = MediumType::ssd;
    return p;
}

TEST_F(Window, RolePromptWaitsWhileThePopoverOrBackupSetUpShows) {
    AppModel& m = startWith({});
    MainView view(m);
    view.show();
    EXPECT_EQ(view.shownPage().text, "Plug in your working drive. Veskar asks what it's for once and remembers it.");
    for (const bool popover : {true, false}) {
        if (popover) m.popover().setShown(true);
        else m.backupSetupOffer().setShown(true);
        m.roleQuestions().setAsked(pending("N1", "FAKE New", DriveRole::working, false));
        settle();
        // Over the set-up sheet the question is the sheet's own, on top of it.
        if (popover) {
            EXPECT_EQ(view.presented(), nullptr);
        } else {
            EXPECT_EQ(view.presentedName(), "backupSetup");
        }
        EXPECT_TRUE(m.roleQuestions().asked().has_value());  // hidden, not dropped
        if (popover) m.popover().setShown(false);
        else m.backupSetupOffer().setShown(false);
        settle();
        ASSERT_NE(view.presented(), nullptr);
        EXPECT_EQ(view.presentedName(), "rolePrompt");
        m.roleQuestions().setAsked(std::nullopt);
        settle();
        EXPECT_EQ(view.presented(), nullptr);
    }
}

TEST_F(Window, TwoNewDrivesAreAnsweredInTurn) {
    AppModel& m = startWith({});
    MainView view(m);
    view.show();
    const auto first = pending("N1", "FAKE Cam", DriveRole::card, true);
    const auto second = pending("N2", "FAKE Disk", DriveRole::unassigned, false);
    // The model moves on to the next drive once the first is answered.
    m.roleQuestions().standIn(m.roleQuestions().asked(), {second});
    m.roleQuestions().setAsked(first);
    settle();
    auto* sheet = qobject_cast<RolePromptSheet*>(view.presented());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(labelText(sheet, "roleTitle"), "New card? FAKE Cam");
    EXPECT_EQ(LayoutCheck::problems(*sheet), QStringList()) << "the sheet is as tall as its wrapped lines";
    EXPECT_EQ(labelText(sheet, "roleQuestion"), "Is it a camera card or a drive?");
    EXPECT_EQ(sheet->findChild<QLabel*>("roleIcon")->property("symbol").toString(), "sdcard");
    QStringList order;
    for (KitButton* b : sheet->prompt()->answers()) order << b->text();
    EXPECT_EQ(order, QStringList({"Camera card", "Working drive", "Backup drive", "Ignore"}));
    EXPECT_EQ(sheet->prompt()->answers()[0]->kind(), KitButton::Kind::primary);
    // Return answers with the suggested role.
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    QTest::keyClick(sheet, Qt::Key_Return);
    settle();
    ASSERT_TRUE(m.roleQuestions().asked().has_value());
    EXPECT_EQ(m.roleQuestions().asked()->id, "N2") << "one answer moves the question on once";

    auto* next = qobject_cast<RolePromptSheet*>(view.presented());
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, sheet);
    EXPECT_EQ(labelText(next, "roleTitle"), "New drive: FAKE Disk");
    EXPECT_EQ(labelText(next, "roleQuestion"), "What's this drive for?");
    EXPECT_EQ(next->prompt()->answers()[0]->text(), "Working drive");
    for (KitButton* b : next->prompt()->answers()) EXPECT_EQ(b->kind(), KitButton::Kind::secondary);
    next->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(next));
    QTest::keyClick(next, Qt::Key_Return);  // no suggestion: Return does nothing
    settle();
    ASSERT_TRUE(m.roleQuestions().asked().has_value());
    EXPECT_EQ(m.roleQuestions().asked()->id, "N2");
    QTest::mouseClick(next->findChild<KitButton*>("role-backup"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(m.roleQuestions().asked().has_value());
    EXPECT_EQ(view.presented(), nullptr);

    // Escape is the user's dismissal: only then is the prompt given back.
    m.roleQuestions().setAsked(first);
    settle();
    auto* again = view.presented();
    ASSERT_NE(again, nullptr);
    again->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(again));
    QTest::keyClick(again, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(m.roleQuestions().asked().has_value());
}

TEST_F(Window, MessagesShowInOrderAndEscapeDropsNone) {
    AppModel& m = startWith({});
    MainView view(m);
    view.show();
    m.messages().put(ModelMessage::notice("Still reading FAKE. Try ejecting again in a moment."));
    m.messages().put(ModelMessage::notice("FAKE <b>Two</b> can't be a working drive."));  // waits its turn
    settle();
    auto* box = qobject_cast<QMessageBox*>(view.presented());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Still reading FAKE. Try ejecting again in a moment.");
    box->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(box));
    QTest::keyClick(box, Qt::Key_Escape);
    box->close();
    settle();
    EXPECT_EQ(view.presented(), box);
    EXPECT_TRUE(box->isVisible());

    EXPECT_EQ(m.messages().sentence(), QString("Still reading FAKE. Try ejecting again in a moment."));

    QTest::mouseClick(box->findChild<QPushButton*>("ok"), Qt::LeftButton);
    settle();
    auto* second = qobject_cast<QMessageBox*>(view.presented());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->text(), "FAKE <b>Two</b> can't be a working drive.");
    EXPECT_EQ(second->textFormat(), Qt::PlainText);
    QTest::mouseClick(second->findChild<QPushButton*>("ok"), Qt::LeftButton);
    settle();
    EXPECT_EQ(view.presented(), nullptr);
    EXPECT_FALSE(m.messages().sentence().has_value());
}

TEST_F(Window, DontCountQuestionNamesTheCard) {
    AppModel& m = startWith({{"C1", "FAKE A001", DriveRole::card}});
    MainView view(m);
    view.show();
    struct Case {
        QString card, name;
    };
    for (const Case& c : {Case{"C1", "FAKE A001"}, Case{"gone", "this card"}}) {
        m.copyOutcomes().setIgnoreCandidate(CopyOutcomes::IgnoreCandidate{"lrv", c.card, 12});
        settle();
        auto* box = qobject_cast<QMessageBox*>(view.presented());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "Stop counting .lrv files?");
        EXPECT_TRUE(box->informativeText().startsWith("Veskar will stop counting .lrv files on every card (12 on " + c.name + ")."))
            << s(box->informativeText());
        if (c.card == "C1") {
            QTest::mouseClick(box->findChild<QPushButton*>("dontCount"), Qt::LeftButton);
        } else {
            QTest::mouseClick(box->findChild<QPushButton*>("cancel"), Qt::LeftButton);
        }
        settle();
        EXPECT_FALSE(m.copyOutcomes().ignoreCandidate().has_value());
        EXPECT_EQ(view.presented(), nullptr);
    }
    EXPECT_EQ(m.dontCountRules().ignoredExtensions(), QStringList{"LRV"}) << "only the confirmed prompt adds the rule";
}

QStringList headings(SidebarList* list) {
    QStringList out;
    for (int i = 0; i < list->items().rowCount(); ++i) out << list->items().index(i, 0).data().toString();
    return out;
}

QStringList rows(SidebarList* list, const QString& heading) {
    QStringList out;
    for (int i = 0; i < list->items().rowCount(); ++i) {
        const QModelIndex h = list->items().index(i, 0);
        if (h.data().toString() != heading) continue;
        for (int r = 0; r < list->items().rowCount(h); ++r) out << list->items().index(r, 0, h).data().toString();
    }
    return out;
}

TEST_F(Window, SidebarSectionsAndFoldsKeptAcrossModels) {
    AppModel& m = startWith({});
    {
        Sidebar bar(m);
        EXPECT_EQ(headings(bar.list()), QStringList{"Plugged in"});
        EXPECT_EQ(rows(bar.list(), "Plugged in"), QStringList{"Nothing plugged in"});
        EXPECT_FALSE(bar.list()->items().flags(bar.list()->items().index(0, 0, bar.list()->items().index(0, 0))) &
                     Qt::ItemIsSelectable);
        EXPECT_TRUE(bar.findChild<QLabel*>("testModeNote")->isVisibleTo(&bar));
    }
    release();
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "W1", "FAKE Work", DriveRole::working);
        catalogueDrive(c, "W2", "FAKE Studio", DriveRole::working);
        catalogueDrive(c, "B1", "FAKE Back", DriveRole::backup);
        catalogueDrive(c, "C1", "FAKE Old", DriveRole::card, Date::fromReference(100));
        catalogueDrive(c, "C2", "FAKE New", DriveRole::card, Date::fromReference(200));
    }
    AppModel& again = start();
    plug("W2");
    Sidebar bar(again);
    bar.resize(196, 500);
    bar.show();
    SidebarList* list = bar.list();
    EXPECT_EQ(headings(list), QStringList({"Plugged in", "Working drives", "Backup drives", "Recently checked"}));
    EXPECT_EQ(rows(list, "Plugged in"), QStringList{"FAKE Studio"});
    EXPECT_EQ(rows(list, "Working drives"), QStringList{"FAKE Work"});
    EXPECT_EQ(rows(list, "Recently checked"), QStringList({"FAKE New", "FAKE Old"}));
    const QModelIndex unplugged = list->items().indexOf("W1");
    EXPECT_TRUE(unplugged.data(SidebarRoles::facts).value<DriveRowFacts>().dimmed);

    // Folding "Recently checked" by a click on its heading.
    QModelIndex recent = list->items().heading("recent");
    EXPECT_TRUE(list->isExpanded(recent));
    EXPECT_EQ(recent.data(Qt::ToolTipRole).toString(), Look::plainTip("Hide recently checked"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(recent).center());
    EXPECT_FALSE(again.sidebar().sectionOpen("recent"));
    recent = list->items().heading("recent");
    EXPECT_FALSE(list->isExpanded(recent));
    EXPECT_EQ(recent.data(Qt::ToolTipRole).toString(), Look::plainTip("Show recently checked"));
    EXPECT_EQ(recent.data(Qt::AccessibleDescriptionRole).toString(), "folded");
    ASSERT_TRUE(finished(again.idle()));  // the fold is stored off the GUI thread
    {
        Catalog c(space.catalogPath());
        EXPECT_EQ(c.setting("sidebar.folded"), QString("recent"));
    }

    // Choosing a row selects its drive in the model.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(unplugged).center());
    EXPECT_EQ(again.selection(), QString("W1"));

    // A new model on the same catalog: still folded.
    release();
    AppModel& third = start();
    Sidebar later(third);
    EXPECT_FALSE(later.list()->isExpanded(later.list()->items().heading("recent")));
    EXPECT_TRUE(later.list()->isExpanded(later.list()->items().heading("working")));
}

QStringList menuTexts(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions()) {
        if (a->menu()) out << a->text() + ":" + menuTexts(a->menu()).join(",");
        else out << a->text() + (a->isEnabled() ? "" : "(off)");
    }
    return out;
}

TEST_F(Window, RoleMenusByHowTheDriveLooks) {
    AppModel& m = startWith({{"C1", "FAKE Cam", DriveRole::card, true},
                             {"W1", "FAKE Work", DriveRole::working, false},
                             {"W2", "FAKE Studio", DriveRole::working, true}});
    VolumeClassification reader;
    reader.inCardReader = true;
    StandInDrives::classifications(m)["C1"] = reader;
    struct Case {
        QString id;
        QStringList want;
    };
    const Case cases[] = {
        {"C1", {"This is a…:Card,Ignore", "Check again"}},
        {"W1", {"This drive is a…:Card,My working drive(off),Backup drive,Ignore"}},
        {"W2", {"This drive is a…:Card,My working drive,Backup drive,Ignore", "Check again"}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QMenu> menu(driveMenu(m, *m.drive(c.id), nullptr));
        EXPECT_EQ(menuTexts(menu.get()), c.want) << s(c.id);
    }
    std::unique_ptr<QMenu> menu(driveMenu(m, *m.drive(QString("W2")), nullptr));
    logVolumeFacts(record);
    menu->actions()[1]->trigger();  // check again: the drive is read again
    ASSERT_TRUE(runUntil([&] { return !record->of("volumeInfo").isEmpty(); }));
    EXPECT_EQ(record->of("volumeInfo"), QStringList{"volumeInfo " + space.volumeRoot() + "/W2"});
    menu->actions()[0]->menu()->actions()[2]->trigger();  // a backup drive from now on
    ASSERT_TRUE(runUntil([&] { return m.drive(QString("W2"))->role != DriveRole::working; }));  // read again off the GUI thread
    EXPECT_EQ(m.drive(QString("W2"))->role, DriveRole::backup);
}

TEST_F(Window, RowStateEjectAndIndicators) {
    AppModel& m = startWith({{"B1", "FAKE Back", DriveRole::backup, true},
                             {"B2", "FAKE Shelf", DriveRole::backup, false},
                             {"W1", "FAKE Work", DriveRole::working, true},
                             {"C1", "FAKE Cam", DriveRole::card, true}});
    Sidebar bar(m);
    bar.resize(196, 500);
    bar.show();
    SidebarList* list = bar.list();
    const auto facts = [&](const char* id) { return list->items().indexOf(id).data(SidebarRoles::facts).value<DriveRowFacts>(); };
    EXPECT_TRUE(facts("B1").eject);
    EXPECT_FALSE(facts("B2").eject);
    EXPECT_FALSE(facts("W1").eject);
    EXPECT_FALSE(facts("C1").eject);
    EXPECT_TRUE(facts("B1").notReadYet);
    EXPECT_EQ(facts("C1").symbol, "sdcard");
    EXPECT_EQ(facts("W1").symbol, "externaldrive");

    // Busy goes before the status dot, and a busy backup drive is no longer "not read yet".
    setCheck(m, "C1", checked("C1", Status::red));
    EXPECT_EQ(facts("C1").indicator, DriveRowFacts::Indicator::dot);
    EXPECT_EQ(facts("C1").status, Status::red);
    StandInDrives::busy(m)["B1"] = "Reading…";
    StandInDrives::busy(m)["C1"] = "Checking…";
    m.standInChanged(AppModel::Field::busy);
    EXPECT_EQ(facts("B1").indicator, DriveRowFacts::Indicator::busy);
    EXPECT_FALSE(facts("B1").notReadYet);
    EXPECT_EQ(facts("C1").indicator, DriveRowFacts::Indicator::busy);
    EXPECT_EQ(facts("W1").indicator, DriveRowFacts::Indicator::none);
    StandInDrives::busy(m).clear();
    m.standInChanged(AppModel::Field::busy);
    EXPECT_EQ(facts("C1").indicator, DriveRowFacts::Indicator::dot);
    EXPECT_EQ(facts("B1").indicator, DriveRowFacts::Indicator::none);

    // A click on the eject button ejects, and does not select.
    const QModelIndex b1 = list->items().indexOf("B1");
    const std::optional<QString> before = m.selection();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, SidebarDelegate::ejectRect(list->visualRect(b1)).center());
    // Nothing is really mounted there: the eject goes through and the drive leaves the mounts.
    ASSERT_TRUE(runUntil([&] { return !mountedAt(m, "B1"); }));
    EXPECT_FALSE(m.messages().sentence().has_value());
    EXPECT_EQ(m.selection(), before);
}

TEST_F(Window, HeaderHistorySubtitleAndBackupChecks) {
    AppModel& m = startWith({{"C1", "FAKE Cam", DriveRole::card},
                             {"W1", "FAKE Work", DriveRole::working},
                             {"B1", "FAKE Back", DriveRole::backup},
                             {"I1", "FAKE Ign", DriveRole::ignore}});
    HeaderBar header(m);
    header.show();
    auto* back = header.findChild<QToolButton*>("back");
    auto* forward = header.findChild<QToolButton*>("forward");
    EXPECT_FALSE(back->isEnabled());  // a fresh start has no history
    EXPECT_FALSE(forward->isEnabled());
    m.setSelection(std::nullopt);
    EXPECT_EQ(labelText(&header, "headerTitle"), "Veskar");
    EXPECT_FALSE(header.findChild<QLabel*>("headerSubtitle")->isVisibleTo(&header));

    Check1Result result;
    result.cardUUID = "C1";
    for (const char* camera : {"Zed", "Alpha", "Zed", "Unknown camera"}) {
        Check1Result::File f;
        f.camera = camera;
        result.files.push_back(f);
    }
    struct Case {
        QString id, subtitle;
    };
    const Case cases[] = {{"C1", "Card"}, {"W1", "Working drive"}, {"B1", "Backup drive"}, {"I1", ""}};
    for (const Case& c : cases) {
        m.setSelection(c.id);
        EXPECT_EQ(labelText(&header, "headerSubtitle"), c.subtitle) << s(c.id);
        EXPECT_EQ(labelText(&header, "headerTitle"), m.drive(c.id)->name);
    }
    setCheck(m, "C1", result);
    m.setSelection(QString("C1"));
    EXPECT_EQ(labelText(&header, "headerSubtitle"), "Alpha + Zed card");

    EXPECT_TRUE(back->isEnabled());
    EXPECT_FALSE(forward->isEnabled());
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(m.selection(), QString("I1"));
    EXPECT_EQ(labelText(&header, "headerTitle"), "FAKE Ign");
    EXPECT_TRUE(forward->isEnabled());
    QTest::mouseClick(forward, Qt::LeftButton);
    EXPECT_EQ(m.selection(), QString("C1"));
    EXPECT_FALSE(forward->isEnabled());

    // The backup-checks switch writes the model's setting, never anything else.
    auto* checks = header.findChild<BackupChecksButton*>("backupChecks");
    EXPECT_FALSE(m.sidebar().showBackups());
    EXPECT_EQ(checks->accessibleDescription(), "Off");
    QTest::mouseClick(checks, Qt::LeftButton);
    EXPECT_TRUE(m.sidebar().showBackups());
    EXPECT_EQ(checks->accessibleDescription(), "On");
    EXPECT_TRUE(checks->toolTip().contains("Click to switch them off."));
    ASSERT_TRUE(finished(m.idle()));  // the switch is stored off the GUI thread
    {
        Catalog c(space.catalogPath());
        EXPECT_EQ(c.setting("backups.checks"), QString("on"));
    }
    QTest::mouseClick(checks, Qt::LeftButton);
    EXPECT_FALSE(m.sidebar().showBackups());
    ASSERT_TRUE(finished(m.idle()));
    {
        Catalog c(space.catalogPath());
        EXPECT_EQ(c.setting("backups.checks"), std::nullopt);
    }
    EXPECT_EQ(header.findChild<QToolButton*>("sortDownloads")->toolTip(), Look::plainTip("Sort downloads (Ctrl+Alt+B from anywhere)"));
    EXPECT_EQ(header.findChild<QToolButton*>("settings")->toolTip(), Look::plainTip("Settings (Ctrl+,)"));
}

// At the window's default and minimum widths (1100 and 900 px, the sidebar
// beside the header) the header's switches and buttons keep all their words: a
// long drive name and its description give way, cut with "…", the whole text
// as their tips.
TEST_F(Window, TheHeaderKeepsItsButtonsWholeAndCutsALongName) {
    const QString longName = "FAKE Harbour Weddings 2026 Second Shooter Archive Drive";
    AppModel& m = startWith({{"W1", longName, DriveRole::working}});
    m.setSelection(QString("W1"));
    MainView view(m);
    for (const int width : {1100, 900}) {
        SCOPED_TRACE(width);
        view.resize(width, 600);
        view.show();
        QApplication::processEvents();
        auto* header = view.findChild<HeaderBar*>();
        ASSERT_TRUE(header);
        for (QAbstractButton* b : header->findChildren<QAbstractButton*>()) {
            if (!b->isVisibleTo(header) || b->text().isEmpty()) continue;
            EXPECT_GE(b->width(), b->sizeHint().width()) << s(b->text());
        }
        auto* title = header->findChild<LineLimitedLabel*>("headerTitle");
        ASSERT_TRUE(title);
        const QStringList shown = title->shownLines(title->contentsRect().width());
        ASSERT_EQ(shown.size(), 1);
        if (shown[0] != longName) {
            EXPECT_TRUE(shown[0].endsWith(QChar(0x2026))) << s(shown[0]);
        }
        EXPECT_TRUE(title->toolTip().contains("Second Shooter Archive Drive"));
        EXPECT_LE(title->geometry().right(), header->findChild<BackupChecksButton*>()->geometry().left());
    }
    auto* title = view.findChild<HeaderBar*>()->findChild<LineLimitedLabel*>("headerTitle");
    EXPECT_NE(title->shownLines(title->contentsRect().width()).value(0), longName) << "cut at 900 px";
}

TEST_F(Window, MarkedUpDriveNameShownLiterally) {
    const QString name = "FAKE<b>Bold<i> &amp;";
    AppModel& m = startWith({{"B1", name, DriveRole::backup, true}});
    m.setSelection(QString("B1"));
    MainView view(m);
    view.resize(900, 500);
    view.show();
    auto* title = view.findChild<QLabel*>("headerTitle");
    EXPECT_EQ(title->text(), name);
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_EQ(view.windowTitle(), name);
    const QModelIndex row = view.findChild<SidebarList*>()->items().indexOf("B1");
    EXPECT_EQ(row.data().toString(), name);
    // The eject tooltip is escaped so that it reads as the name.
    EXPECT_TRUE(Look::plainTip("Eject " + name).contains("FAKE&lt;b&gt;Bold&lt;i&gt; &amp;amp;"));

    AppModel::PendingDrive p = pending("N1", name, DriveRole::card, true);
    p.cardHint = "<i>hint</i>";
    p.model = "<u>Reader</u>";
    RolePrompt prompt(m, p, false);
    for (const char* label : {"roleTitle", "roleHint", "roleModel"}) {
        EXPECT_EQ(prompt.findChild<QLabel*>(label)->textFormat(), Qt::PlainText) << label;
    }
    EXPECT_EQ(labelText(&prompt, "roleTitle"), "New card? " + name);
    RolePrompt compact(m, p, true);
    EXPECT_EQ(compact.findChild<QLabel*>("roleModel"), nullptr);
    EXPECT_NE(compact.findChild<QLabel*>("roleHint"), nullptr);
}

// At the width of the tray's popover the compact prompt's four answers stand
// whole, inside the prompt and clear of each other; so do the sheet's.
TEST_F(Window, RolePromptAnswersNeverOverlap) {
    AppModel& m = startWith({});
    for (const bool card : {true, false}) {
        for (const bool compact : {true, false}) {
            SCOPED_TRACE(std::string(card ? "card" : "drive") + (compact ? ", compact" : ", sheet"));
            const auto p = pending("N1", "FAKE A drive with quite a long name", card ? DriveRole::card : DriveRole::working, card);
            std::unique_ptr<QWidget> host;
            RolePrompt* prompt = nullptr;
            if (compact) {
                host = std::make_unique<RolePrompt>(m, p, true);
                prompt = static_cast<RolePrompt*>(host.get());
                host->resize(340, host->heightForWidth(340));
            } else {
                auto sheet = std::make_unique<RolePromptSheet>(m, p, nullptr);
                prompt = sheet->findChild<RolePrompt*>();
                host = std::move(sheet);
            }
            host->show();
            QApplication::processEvents();
            const QList<KitButton*> answers = prompt->answers();
            ASSERT_EQ(answers.size(), 4);
            for (int i = 0; i < answers.size(); ++i) {
                const QRect at(answers[i]->mapTo(prompt, QPoint(0, 0)), answers[i]->size());
                EXPECT_GE(at.width(), answers[i]->sizeHint().width()) << answers[i]->text().toStdString();
                EXPECT_TRUE(prompt->rect().contains(at)) << answers[i]->text().toStdString();
                for (int j = i + 1; j < answers.size(); ++j) {
                    EXPECT_FALSE(at.intersects(QRect(answers[j]->mapTo(prompt, QPoint(0, 0)), answers[j]->size())))
                        << answers[i]->text().toStdString() << " / " << answers[j]->text().toStdString();
                }
            }
        }
    }
}

}  // namespace

namespace {

// Real volumes: a card volume mounted beside a catalogued working drive is in
// "Plugged in" and titles the window; once unmounted it is under "Recently checked".
TEST_F(Window, PluggedInCardVolumeMovesToRecentlyCheckedWhenUnmounted) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    REQUIRE_VOLUME(card);
    {
        Catalog c(space.catalogPath());
        catalogueVolume(c, card.mountPoint(), DriveRole::card);
        catalogueDrive(c, "W1", "FAKE Work", DriveRole::working);
    }
    AppModel& m = start();
    setCheck(m, card.uuid, checked(card.uuid, Status::green));
    MainView view(m);
    SidebarList* list = view.findChild<SidebarList*>();
    EXPECT_EQ(rows(list, "Plugged in"), QStringList{"FAKE-CARD"});
    EXPECT_EQ(rows(list, "Working drives"), QStringList{"FAKE Work"});
    m.setSelection(card.uuid);
    EXPECT_EQ(view.windowTitle(), "FAKE-CARD");
    EXPECT_EQ(view.shownPage().kind, Kind::card);
    const auto facts = list->items().indexOf(card.uuid).data(SidebarRoles::facts).value<DriveRowFacts>();
    EXPECT_EQ(facts.indicator, DriveRowFacts::Indicator::dot);
    EXPECT_EQ(facts.status, Status::green);

    ASSERT_TRUE(card.volume->unmount());
    ASSERT_TRUE(finished(m.refreshOffThread()));
    EXPECT_EQ(rows(list, "Plugged in"), QStringList{"Nothing plugged in"});
    EXPECT_EQ(rows(list, "Recently checked"), QStringList{"FAKE-CARD"});
}

// A volume never seen before brings the role question; answering "Camera card"
// makes it a card row under "Plugged in".
TEST_F(Window, NeverSeenVolumeAsksItsRoleAndBecomesACard) {
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "W1", "FAKE Work", DriveRole::working);
    }
    AppModel& m = start();
    MainView view(m);
    view.show();
    SidebarList* list = view.findChild<SidebarList*>();
    MountedVolume fresh(space.volumeRoot(), "FAKE-NEW");
    REQUIRE_VOLUME(fresh);
    emit events().mounted(fresh.mountPoint());
    ASSERT_TRUE(runUntil([&] { return m.roleQuestions().asked().has_value(); }));
    EXPECT_EQ(m.roleQuestions().asked()->name, "FAKE-NEW");
    ASSERT_TRUE(runUntil([&] { return qobject_cast<RolePromptSheet*>(view.presented()) != nullptr; }));
    auto* sheet = qobject_cast<RolePromptSheet*>(view.presented());
    QTest::mouseClick(sheet->findChild<KitButton*>("role-card"), Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] {
        const std::optional<DriveRecord> d = m.drive(fresh.uuid);
        return d && d->role == DriveRole::card;
    }));
    EXPECT_FALSE(m.roleQuestions().asked().has_value());
    ASSERT_TRUE(runUntil([&] { return rows(list, "Plugged in") == QStringList{"FAKE-NEW"}; }))
        << rows(list, "Plugged in").join(", ").toStdString();
    ASSERT_TRUE(finished(m.idle()));
}

}  // namespace
