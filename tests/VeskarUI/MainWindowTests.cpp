// The main window over a real model and catalog: the page and the title, the
// presenter of messages and questions, and the header bar, clicked and typed
// at for real (offscreen, fixed locale, scale 1).
#include "MainWindowTest.h"
#include "Appearance.h"

#include <QHelpEvent>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <QToolTip>
#include <memory>

namespace main_window_tests {
namespace {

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
    // A card without a name, named by the folder it was mounted at.
    StandInDrives::records(m).push_back(
        DriveRecord{.uuid = "C2", .role = DriveRole::card, .lastMount = "/media/someone/NO NAME"});
    m.standInChanged(AppModel::Field::drives);
    MainView view(m);
    view.show();
    struct Case {
        QString card, name;
    };
    for (const Case& c : {Case{"C1", "FAKE A001"}, Case{"C2", "NO NAME"}, Case{"gone", "this card"}}) {
        m.copyOutcomes().setIgnoreCandidate(CopyOutcomes::IgnoreCandidate{"lrv", c.card, 12});
        settle();
        auto* box = qobject_cast<QMessageBox*>(view.presented());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "Stop counting .lrv files?");
        EXPECT_EQ(box->findChild<QPushButton*>("dontCount")->text(), "Don't count .lrv files");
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

// The sort button's tip names Ctrl+Alt+B only while the program holds that
// key: told of each change, the tip follows at once and on hover.
TEST_F(Window, TheSortTipNamesItsKeyOnlyWhileHeld) {
    AppModel& m = startWith({});
    HeaderBar header(m);
    header.show();
    auto* sort = header.findChild<QToolButton*>("sortDownloads");
    const auto hover = [sort] {
        QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), sort->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(sort, &event);
        QToolTip::hideText();
        return sort->toolTip();
    };
    EXPECT_EQ(sort->toolTip(), Look::plainTip("Sort downloads"));
    m.globalKeys().setHold(GlobalKeys::Key::sort, GlobalKeys::Hold::held);
    EXPECT_EQ(sort->toolTip(), Look::plainTip("Sort downloads (Ctrl+Alt+B from anywhere)"));
    EXPECT_EQ(hover(), Look::plainTip("Sort downloads (Ctrl+Alt+B from anywhere)"));
    m.globalKeys().setHold(GlobalKeys::Key::openBoth, GlobalKeys::Hold::held);  // the other key leaves it alone
    EXPECT_EQ(hover(), Look::plainTip("Sort downloads (Ctrl+Alt+B from anywhere)"));
    m.globalKeys().setHold(GlobalKeys::Key::sort, GlobalKeys::Hold::otherProgram);
    EXPECT_EQ(sort->toolTip(), Look::plainTip("Sort downloads"));
}

TEST_F(Window, HeaderHistorySubtitleAndBackupChecks) {
    AppModel& m = startWith({{"C1", "FAKE Cam", DriveRole::card},
                             {"W1", "FAKE Work", DriveRole::working},
                             {"B1", "FAKE Back", DriveRole::backup},
                             {"I1", "FAKE Ign", DriveRole::ignore}});
    m.globalKeys().setHold(GlobalKeys::Key::sort, GlobalKeys::Hold::held);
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

// Tab walks the header's controls, and the one the keyboard is on shows it:
// back, forward, the backup-checks switch, sort downloads and settings.
TEST_F(Window, TabWalksTheHeaderAndShowsWhereItIs) {
    AppModel& m = startWith({{"W1", "FAKE Work", DriveRole::working, true},
                             {"W2", "FAKE Studio", DriveRole::working, true},
                             {"B1", "FAKE Back", DriveRole::backup}});
    for (const char* id : {"B1", "W1", "W2"}) m.setSelection(QString(id));
    m.navigation().goBack();  // back and forward both enabled
    HeaderBar header(m);
    header.resize(900, 40);
    header.show();
    header.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&header));
    const auto tab = [&] { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &header, Qt::Key_Tab); };
    auto* last = header.findChild<QAbstractButton*>("settings");
    for (int i = 0; i < 10 && QApplication::focusWidget() != last; ++i) tab();
    ASSERT_EQ(QApplication::focusWidget(), last);
    QStringList reached;
    for (const char* name : {"back", "forward", "backupChecks", "sortDownloads", "settings"}) {
        auto* control = header.findChild<QAbstractButton*>(name);
        ASSERT_NE(control, nullptr) << name;
        const QImage away = control->grab().toImage();
        tab();
        reached << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString("none"));
        EXPECT_NE(control->grab().toImage(), away) << name << " looks the same with the keyboard on it";
    }
    EXPECT_EQ(reached, QStringList({"back", "forward", "backupChecks", "sortDownloads", "settings"}));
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

// The title bar names the chosen drive, and the role question the new one, as
// they are named: a folder on this computer may hold "[*]" (which the window
// system would take for a not-saved mark and drop) or a line break.
TEST_F(Window, TheTitleBarNamesTheDriveAsItIsNamed) {
    struct Case {
        QString id, name, shown;
    };
    const Case cases[] = {
        {"W1", "FAKE Grade [*]", "FAKE Grade [*]"},
        {"W2", "FAKE [*][*] Twice", "FAKE [*][*] Twice"},
        {"W3", "FAKE Line\nTwo", "FAKE Line Two"},
    };
    std::vector<Drive> drives;
    for (const Case& c : cases) drives.push_back({c.id, c.name, DriveRole::working, true});
    AppModel& m = startWith(drives);
    MainView view(m);
    view.resize(900, 500);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    for (const Case& c : cases) {
        SCOPED_TRACE(s(c.name));
        m.setSelection(c.id);
        EXPECT_EQ(view.windowHandle()->title(), c.shown);
        RolePromptSheet sheet(m, pending("N1", c.name, DriveRole::card, true), nullptr);
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        EXPECT_EQ(sheet.windowHandle()->title(), c.shown);
    }
}

// The desktop turning dark and back while the window shows: the main view's
// background, the header's title and subtitle, the dividers and the sidebar's
// test-mode note and its symbol take the appearance in force, where colours
// set once when they were made kept the light window's (black text and a
// light background on a window turned dark).
TEST_F(Window, PiecesFollowTheAppearance) {
    AppModel& m = startWith({{"W1", "FAKE Work", DriveRole::working, true}});
    m.setSelection(QString("W1"));
    QWidget holder;
    holder.setPalette(Appearance::scheme(false));
    auto* column = new QVBoxLayout(&holder);
    auto* view = new MainView(m, &holder);
    column->addWidget(view);
    holder.resize(900, 600);
    holder.show();
    const QList<QWidget*> dividers = view->findChildren<QWidget*>("divider");
    ASSERT_FALSE(dividers.isEmpty());
    auto* tube = view->findChild<QLabel*>("testModeIcon");
    ASSERT_NE(tube, nullptr);
    for (const bool dark : {false, true, false}) {
        holder.setPalette(Appearance::scheme(dark));
        SCOPED_TRACE(dark ? "dark" : "light");
        EXPECT_EQ(view->palette().color(QPalette::Window).lightness() > 127, !dark) << "the view's background";
        std::vector<QWidget*> texts{view->findChild<QWidget*>("headerTitle"), view->findChild<QWidget*>("headerSubtitle"),
                                    view->findChild<QWidget*>("testModeNote")};
        texts.insert(texts.end(), dividers.begin(), dividers.end());
        for (QWidget* w : texts) {
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->palette().color(QPalette::WindowText).lightness() > 127, dark) << s(w->objectName());
        }
        EXPECT_EQ(Appearance::symbolInk(tube->pixmap()).lightness() > 127, dark) << "the test-mode symbol";
    }
}

// The desktop's appearance turning dark and back while the window shows: the
// header's buttons draw their symbols in the new appearance's ink, where
// symbols drawn once in the light one stayed black on the dark header.
TEST_F(Window, HeaderSymbolsFollowTheDesktopsAppearance) {
    AppModel& m = startWith({});
    const QPalette before = QApplication::palette();
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    QApplication::setPalette(Appearance::scheme(false));
    HeaderBar header(m);
    header.show();
    for (const bool dark : {false, true, false}) {
        QApplication::setPalette(Appearance::scheme(dark));
        SCOPED_TRACE(dark ? "dark" : "light");
        // A window hears of the application's new palette through its event queue.
        const auto drawnIn = [&](const char* name) {
            auto* button = header.findChild<QToolButton*>(name);
            return button && (Appearance::symbolInk(button->icon().pixmap(QSize(14, 14))).lightness() > 127) == dark;
        };
        runUntil([&] { return drawnIn("settings"); }, 5000);
        for (const char* name : {"back", "forward", "sortDownloads", "settings"}) EXPECT_TRUE(drawnIn(name)) << name;
    }
}

}  // namespace
}  // namespace main_window_tests
