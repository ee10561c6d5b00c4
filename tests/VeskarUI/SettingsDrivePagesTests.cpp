// The settings window's drive pages over a real model and catalog: each kind's
// rows, the Fingerprints row, role changes and the removal question, a drive
// gone and a card refused as working, clicked and typed at for real
// (offscreen).
#include "Settings.h"
#include "WheelOver.h"

#include "VeskarCore/Catalog/AppStorage.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFontMetrics>
#include <QScrollArea>

namespace {

// Each kind of drive page: what rows, sections and wording it has.
TEST_F(Settings, DrivePagesByKind) {
    catalogue({{"W1", "FAKE Work", DriveRole::working}, {"B1", "FAKE Vault", DriveRole::backup}});
    AppModel& m = start();
    open(m);
    const struct {
        QString row, usedAs, line, remove;
        bool picker, setup, fingerprints;
    } cases[] = {{"W1", "Working", "Drive", "Remove from Veskar…", true, true, true},
                 {"B1", "Backup", "Drive", "Remove from Veskar…", true, false, false},
                 {"F1", "", "Folder", "Stop using this folder…", false, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(s(c.row));
        click(find<NavigationRow>("drive:" + c.row));
        ASSERT_EQ(view->shownPage(), SettingsPage::drive(c.row));
        auto* picker = find<QComboBox>("rolePicker");
        EXPECT_EQ(picker != nullptr, c.picker);
        if (picker) {
            EXPECT_EQ(picker->currentText(), c.usedAs);
        }
        EXPECT_EQ(find<QPushButton>("folderSetupChange") != nullptr, c.setup);
        EXPECT_EQ(find<QWidget>("fingerprints") != nullptr, c.fingerprints);
        EXPECT_EQ(find<KnowRow>("knowRow") != nullptr, c.fingerprints);
        QStringList texts;
        for (QLabel* l : find<QWidget>("driveLine")->findChildren<QLabel*>()) texts << l->text();
        EXPECT_EQ(texts.value(0), c.line);
        EXPECT_EQ(find<LinkButton>("removeDrive")->text(), c.remove);
        click(find<QToolButton>("backToSettings"));
        EXPECT_EQ(view->shownPage(), SettingsPage::main());
    }
    // "Change…" opens the drive's folder set-up for editing.
    click(find<NavigationRow>("drive:W1"));
    click(find<QPushButton>("folderSetupChange"));
    ASSERT_TRUE(runUntil([&] { return m.setup().folderSetup().has_value(); }));  // once the drive's layout is read
}

// The Fingerprints row over the model's getting-to-know state: the text
// follows the progress, Pause or Resume follows a running job (never the
// paused set alone), and the whole-drive button goes once it was asked for.
// Then clicked: Pause turns into Resume and back, and asking for the whole
// drive clears the pause and takes the button away.
TEST_F(Settings, KnowRowStatesAndButtons) {
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "W1", "FAKE Work", DriveRole::working);
    }
    AppModel& m = start();
    const DriveRecord w = *m.drive("W1");
    HeldJob job;
    open(m, SettingsPage::drive("W1"));
    const QString none = "(none)";
    const struct {
        const char* name;
        bool job, whole, paused;
        std::optional<DriveScanner::KnowProgress> progress;
        QString status, pause;
        bool wholeButton;
    } cases[] = {
        {"idle", false, false, false, std::nullopt,
         "Knows the last 14 days of footage, and anything Veskar has copied or checked", none, true},
        {"idle, paused set but no job", false, false, true, std::nullopt,
         "Knows the last 14 days of footage, and anything Veskar has copied or checked", none, true},
        {"getting to know", true, false, false, DriveScanner::KnowProgress{333, 1000},
         "Getting to know the last 14 days \u00b7 33%", "Pause", true},
        {"paused", true, false, true, DriveScanner::KnowProgress{333, 1000},
         "Getting to know the last 14 days \u00b7 33% \u00b7 paused", "Resume", true},
        {"job without progress yet", true, false, false, std::nullopt,
         "Knows the last 14 days of footage, and anything Veskar has copied or checked", "Pause", true},
        {"whole drive, getting to know", true, true, false, DriveScanner::KnowProgress{999, 1000},
         "Getting to know the whole drive \u00b7 99%", "Pause", false},
        {"whole drive, paused, nothing to do", true, true, true, DriveScanner::KnowProgress{0, 0},
         "Getting to know the whole drive \u00b7 100% \u00b7 paused", "Resume", false},
        {"whole drive known, no work", false, true, false, std::nullopt,
         "Whole drive: carries on next time it's plugged in", none, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandInDrives::clearJobs(m, DriveSession::Job::knowing);
        if (c.job) m.openDrive("W1").holdJob(DriveSession::Job::knowing, job.future());
        if (c.whole) m.gettingToKnow().knowWholeDrive(w);  // the whole-drive cases come last: nothing takes it back
        ASSERT_EQ(m.gettingToKnow().knowsWholeDrive("W1"), c.whole);
        StandInDrives::clearProgress(m, DriveSession::Job::knowing);
        if (c.progress) m.openDrive("W1").showProgress(DriveSession::Job::knowing, *c.progress);
        if (c.paused) m.gettingToKnow().pause(w); else m.gettingToKnow().resume(w);
        auto* row = find<KnowRow>("knowRow");
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->status(), c.status);
        EXPECT_EQ(row->findChild<QLabel*>("knowStatus")->text(), c.status);
        EXPECT_EQ(row->pauseButton() ? row->pauseButton()->text() : none, c.pause);
        ASSERT_EQ(row->wholeButton() != nullptr, c.wholeButton);
        if (c.wholeButton) {
            EXPECT_EQ(row->wholeButton()->text(), "Get to know the whole drive");
            EXPECT_EQ(row->wholeButton()->toolTip(),
                      Look::plainTip("Fingerprints every photo, video and audio file on FAKE Work in the "
                                     "background. Reads only. Carries on where it left off."));
        }
    }

    // Clicked, over a running job of the last days, with a model that starts
    // without the whole-drive wish the cases above stored.
    view.reset();
    StandInDrives::clearJobs(m, DriveSession::Job::knowing);
    release();
    Catalog(space.catalogPath()).setSetting("know.whole.W1", std::nullopt);
    AppModel& again = start();
    open(again, SettingsPage::drive("W1"));
    again.gettingToKnow().resume(w);
    again.openDrive("W1").holdJob(DriveSession::Job::knowing, job.future());
    again.openDrive("W1").showProgress(DriveSession::Job::knowing, DriveScanner::KnowProgress{500, 1000});
    click(find<KnowRow>("knowRow")->pauseButton());
    EXPECT_TRUE((again.known("W1") && again.known("W1")->knowPaused));
    EXPECT_EQ(find<KnowRow>("knowRow")->pauseButton()->text(), "Resume");
    EXPECT_EQ(find<KnowRow>("knowRow")->status(), "Getting to know the last 14 days \u00b7 50% \u00b7 paused");
    click(find<KnowRow>("knowRow")->pauseButton());
    EXPECT_FALSE((again.known("W1") && again.known("W1")->knowPaused));
    EXPECT_EQ(find<KnowRow>("knowRow")->pauseButton()->text(), "Pause");
    click(find<KnowRow>("knowRow")->pauseButton());
    click(find<KnowRow>("knowRow")->wholeButton());
    EXPECT_TRUE(again.gettingToKnow().knowsWholeDrive("W1"));
    EXPECT_FALSE((again.known("W1") && again.known("W1")->knowPaused));
    auto* row = find<KnowRow>("knowRow");
    EXPECT_EQ(row->wholeButton(), nullptr);
    ASSERT_NE(row->pauseButton(), nullptr);
    EXPECT_EQ(row->pauseButton()->text(), "Pause");
    EXPECT_TRUE(row->status().startsWith("Getting to know the whole drive")) << s(row->status());

    view.reset();
    StandInDrives::clearJobs(again, DriveSession::Job::knowing);
    StandInDrives::clearProgress(again, DriveSession::Job::knowing);
    job.release();
}

// Fingerprinting that moves on while the role picker's list is open leaves
// the list open and the page as it was; the row shows the new progress, and
// the list, still there, takes the keys that choose a role.
TEST_F(Settings, FingerprintProgressLeavesAnOpenRolePickerOpen) {
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "W1", "FAKE Work", DriveRole::working);
    }
    AppModel& m = start();
    HeldJob job;
    m.openDrive("W1").holdJob(DriveSession::Job::knowing, job.future());
    m.openDrive("W1").showProgress(DriveSession::Job::knowing, DriveScanner::KnowProgress{100, 1000});
    SettingsView& v = open(m, SettingsPage::drive("W1"));
    QApplication::setActiveWindow(&v);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    const QPointer<QComboBox> picker = find<QComboBox>("rolePicker");
    const QPointer<QPushButton> pause = find<KnowRow>("knowRow")->pauseButton();
    ASSERT_TRUE(picker && pause);
    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_Space);  // opens its list
    ASSERT_TRUE(runUntil([&] { return picker->view()->isVisible(); }));

    m.openDrive("W1").showProgress(DriveSession::Job::knowing, DriveScanner::KnowProgress{200, 1000});
    ASSERT_TRUE(runUntil([&] { return find<KnowRow>("knowRow")->status().contains("20%"); }));
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->view()->isVisible());
    EXPECT_EQ(find<KnowRow>("knowRow")->pauseButton(), pause.data());

    QTest::keyClick(picker->view(), Qt::Key_Down);  // Working → Backup
    QTest::keyClick(picker->view(), Qt::Key_Return);
    ASSERT_TRUE(runUntil([&] { return m.drive("W1") && m.drive("W1")->role == DriveRole::backup; }));
    view.reset();
    StandInDrives::clearJobs(m, DriveSession::Job::knowing);
    StandInDrives::clearProgress(m, DriveSession::Job::knowing);
    job.release();
}

// By keyboard alone: Tab to the row, Return opens it; the picker changes the
// role; the removal question cancels on Escape and, confirmed, forgets the
// drive and goes back to the main page.
TEST_F(Settings, RoleChangeAndRemovalByKeyboard) {
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "W1", "FAKE Work", DriveRole::working);
    }
    AppModel& m = start();
    SettingsView& v = open(m);
    QApplication::setActiveWindow(&v);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    auto* row = find<NavigationRow>("drive:W1");
    for (int i = 0; i < 40 && !row->hasFocus(); ++i) QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &v, Qt::Key_Tab);
    ASSERT_TRUE(row->hasFocus());
    QTest::keyClick(row, Qt::Key_Return);
    v.refreshNow();
    ASSERT_EQ(v.shownPage(), SettingsPage::drive("W1"));

    auto* picker = find<QComboBox>("rolePicker");
    // The wheel passing over the picker changes no role.
    wheelOver(picker, 1);
    EXPECT_EQ(picker->currentText(), "Working");
    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_Down);  // Working → Backup
    // While the change is made (its end lands on this thread), the picker shows the choice.
    EXPECT_EQ(picker->currentText(), "Backup");
    ASSERT_TRUE(runUntil([&] { return m.drive("W1") && m.drive("W1")->role != DriveRole::working; }));  // read again off the GUI thread
    v.refreshNow();
    EXPECT_EQ(m.catalog().drive("W1")->role, DriveRole::backup);
    EXPECT_EQ(find<QComboBox>("rolePicker")->currentText(), "Backup");

    auto* remove = find<LinkButton>("removeDrive");
    remove->setFocus();
    QTest::keyClick(remove, Qt::Key_Space);
    QMessageBox* question = v.removeQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text(), "Remove FAKE Work from Veskar?");
    EXPECT_EQ(question->windowModality(), Qt::WindowModal);
    QTest::keyClick(question, Qt::Key_Escape);
    EXPECT_TRUE(runUntil([&] { return v.removeQuestion() == nullptr; }));
    EXPECT_TRUE(m.catalog().drive("W1").has_value());
    EXPECT_EQ(v.shownPage(), SettingsPage::drive("W1"));

    QTest::keyClick(find<LinkButton>("removeDrive"), Qt::Key_Space);
    question = v.removeQuestion();
    ASSERT_NE(question, nullptr);
    auto* confirm = question->findChild<QPushButton*>("confirmRemove");
    confirm->setFocus();
    QTest::keyClick(confirm, Qt::Key_Space);
    ASSERT_TRUE(runUntil([&] { return !m.drive("W1"); }));  // read again off the GUI thread
    v.refreshNow();
    EXPECT_FALSE(m.catalog().drive("W1").has_value());
    EXPECT_EQ(v.shownPage(), SettingsPage::main());
    EXPECT_TRUE(driveRows().isEmpty());
}

// A drive whose page is open and that leaves the catalog shows the main page,
// while the page asked for stays; the removal question asked on its page goes.
TEST_F(Settings, ADrivePageWhoseDriveIsGoneShowsTheMainPage) {
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "W1", "FAKE Work", DriveRole::working);
    }
    AppModel& m = start();
    SettingsView& v = open(m, SettingsPage::drive("W1"));
    EXPECT_EQ(v.shownPage(), SettingsPage::drive("W1"));
    QTest::mouseClick(find<LinkButton>("removeDrive"), Qt::LeftButton);
    ASSERT_NE(v.removeQuestion(), nullptr);
    m.roleKeeping().remove(*m.catalog().drive("W1"));
    ASSERT_TRUE(runUntil([&] { return !m.drive("W1"); }));  // read again off the GUI thread
    v.refreshNow();
    EXPECT_EQ(v.shownPage(), SettingsPage::main());
    EXPECT_EQ(v.page(), SettingsPage::drive("W1"));
    EXPECT_TRUE(runUntil([&] { return v.removeQuestion() == nullptr; }));
}

// A drive that looks like a card (camera folders at its top, on a real
// volume) is refused as working: the picker does not stay on Working and the
// reason heads the page.
TEST_F(Settings, ACardLookingDriveIsRefusedAsWorking) {
    MountedVolume volume(space.volumeRoot(), "FAKE Odd");
    REQUIRE_VOLUME(volume);
    DriveRecord d;
    ASSERT_NO_FATAL_FAILURE(askWorkingOfACard(volume, d));
    AppModel& m = model();
    EXPECT_NE(m.catalog().drive(d.uuid)->role, DriveRole::working);
    if (auto* still = find<QComboBox>("rolePicker")) {
        EXPECT_NE(still->currentText(), "Working");
    }
    ASSERT_TRUE(m.messages().sentence().has_value());
    EXPECT_EQ(label("settingsMessage"), *m.messages().sentence());
    EXPECT_TRUE(m.messages().sentence()->contains("FAKE Odd"));
}

// A card-looking btrfs drive labelled with one word of 255 letters, refused
// as working: the reason, naming it whole, wraps inside the window.
TEST_F(Settings, ALongLabelledCardRefusedAsWorkingIsToldInsideTheWindow) {
    const QString name = "FAKE_" + QString("X").repeated(250);
    MountedVolume volume(space.volumeRoot(), name, {}, 128, TestVolumes::Volume::Type::btrfs);
    REQUIRE_VOLUME(volume);
    DriveRecord d;
    ASSERT_NO_FATAL_FAILURE(askWorkingOfACard(volume, d));
    ASSERT_GE(d.name.size(), 200) << "the label, or its mount point's name, as read";
    AppModel& m = model();
    SettingsView& v = *view;
    ASSERT_TRUE(m.messages().sentence().has_value());
    ASSERT_TRUE(m.messages().sentence()->contains(d.name));
    auto* note = find<QLabel>("settingsMessage");
    ASSERT_NE(note, nullptr);
    ASSERT_TRUE(note->isVisibleTo(&v));
    QString said = note->text();
    EXPECT_EQ(said.remove(QChar(0x200B)), *m.messages().sentence()) << "told whole";
    auto* scroll = v.findChild<QScrollArea*>("settingsScroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_LE(note->mapTo(scroll->viewport(), QPoint(note->width(), 0)).x(), scroll->viewport()->width());
    // Each line the note draws fits its width.
    EXPECT_LE(QFontMetrics(note->font()).boundingRect(note->contentsRect(), Qt::TextWordWrap, note->text()).width(),
              note->contentsRect().width());
}

// Drives with very long names: each page keeps to the window's width, so
// what sits at a row's end (the chevron, the role picker, a backup drive's
// box and picker, the backups button) stays in sight and can be clicked;
// the cut names are given whole in their tips.
TEST_F(Settings, LongDriveNamesKeepEveryPageInsideTheWindow) {
    const QString name = "FAKE " + QString("Really Long Drive Name ").repeated(5) + "End";
    const QString single = "FAKE_" + QString("NoSpacesAtAll").repeated(8);
    catalogue({{"W1", name, DriveRole::working}, {"B1", single, DriveRole::backup}});
    AppModel& m = start();
    for (DriveRecord& d : StandInDrives::records(m)) d.filesTotal = 10;
    m.standInChanged(AppModel::Field::drives);
    SettingsView& v = open(m);
    auto* scroll = v.findChild<QScrollArea*>("settingsScroll");
    ASSERT_NE(scroll, nullptr);
    // Every control of the page shown, wholly inside the window's width.
    const auto outside = [&] {
        v.refreshNow();
        QStringList out;
        QWidget* port = scroll->viewport();
        for (QWidget* w : scroll->widget()->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(scroll->widget()) || w->focusPolicy() == Qt::NoFocus) continue;
            const QRect at(w->mapTo(port, QPoint(0, 0)), w->size());
            if (at.left() < 0 || at.right() >= port->width()) out << w->objectName() + " " + w->metaObject()->className();
        }
        return out;
    };
    EXPECT_EQ(outside(), QStringList());
    auto* row = find<NavigationRow>("drive:W1");
    EXPECT_EQ(row->title(), name);
    row->grab();  // drawn, as on screen
    EXPECT_EQ(row->findChild<QLabel*>("rowTitle")->toolTip(), Look::plainTip(name));
    for (const QString& uuid : {QString("W1"), QString("B1")}) {
        SCOPED_TRACE(s(uuid));
        click(find<NavigationRow>("drive:" + uuid));
        ASSERT_EQ(v.shownPage(), SettingsPage::drive(uuid));
        EXPECT_EQ(outside(), QStringList());
        click(find<QToolButton>("backToSettings"));
    }
    click(find<LinkButton>("backupsButton"));
    ASSERT_EQ(v.shownPage(), SettingsPage::backups());
    ASSERT_NE(find<BackupSettings>("backupSettings")->onBox("B1"), nullptr);
    EXPECT_EQ(outside(), QStringList());
    click(find<BackupSettings>("backupSettings")->onBox("B1"));
    EXPECT_EQ(setting("backup.to.B1"), "on");
}

// A drive named at length (a btrfs label or a folder on this computer may
// take hundreds of letters) is asked about by its name, and the question
// keeps to its place: the window's title is cut to what a title bar shows,
// rather than widening the box to the screen's limit, and the name, of words
// or one word, wraps inside the box, whose buttons stay on the screen.
TEST_F(Settings, ALongDriveNameKeepsTheRemoveQuestionInItsPlace) {
    const struct {
        const char* what;
        QString uuid, name;
    } names[] = {
        {"words", "W1", "FAKE " + QString("Harbour Festival Footage ").repeated(12) + "End"},
        {"one word", "W2", "FAKE_" + QString("NoSpacesAtAll").repeated(18)},
    };
    {
        Catalog c(space.catalogPath());
        for (const auto& n : names) catalogueDrive(c, n.uuid, n.name, DriveRole::working);
    }
    AppModel& m = start();
    for (const auto& n : names) {
        SCOPED_TRACE(n.what);
        SettingsView& v = open(m, SettingsPage::drive(n.uuid));
        click(find<LinkButton>("removeDrive"));
        QMessageBox* box = v.removeQuestion();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
        const QString title = box->windowTitle();
        EXPECT_TRUE(title.startsWith("Remove " + n.name.left(20))) << s(title);
        EXPECT_LE(QFontMetricsF(box->font()).horizontalAdvance(title), 600) << s(title);
        EXPECT_LE(box->frameGeometry().width(), 700);
        const QRect screen = box->screen()->availableGeometry();
        for (const QPushButton* b : box->findChildren<QPushButton*>())
            EXPECT_TRUE(screen.contains(b->mapToGlobal(b->rect().center()))) << s(b->text());
        // The question names the drive whole, each line of it inside the box.
        QLabel* question = nullptr;
        for (QLabel* l : box->findChildren<QLabel*>())
            if (QString(l->text()).remove(u'\n') == "Remove " + n.name + " from Veskar?") question = l;
        ASSERT_NE(question, nullptr);
        EXPECT_LE(question->sizeHint().width(), question->width());
        EXPECT_LE(question->mapTo(box, QPoint(question->width(), 0)).x(), box->width());
        box->reject();
        ASSERT_TRUE(runUntil([&] { return v.removeQuestion() == nullptr; }));
        EXPECT_TRUE(m.catalog().drive(n.uuid).has_value());
    }
}

}  // namespace

namespace {

// A folder on this computer chosen deep in the home folder, its folders'
// names long: the drive page's folder line, which says where it is, keeps to
// the window's width, cut with "…" and given whole in its tip.
TEST_F(Settings, ADeepFolderOnThisComputerKeepsItsLineInsideTheWindow) {
    AppModel& m = start();
    const QString deep = AppStorage::testHome() + "/Documents/" + QString("Clients and Their Projects ").repeated(3).trimmed() +
                         "/Weddings_Of_The_Whole_Summer_Season_2026/Footage";
    ASSERT_TRUE(QDir().mkpath(deep));
    ASSERT_TRUE(finished(m.computerFolders().useExistingComputerFolder(deep)));
    ASSERT_TRUE(finished(m.idle()));
    ASSERT_FALSE(m.computerFolders().computerError()) << s(*m.computerFolders().computerError());
    std::optional<QString> id;
    for (const ComputerFolders::Root& r : ComputerFolders::roots())
        if (r.path == deep) id = r.id;
    ASSERT_TRUE(id);
    ASSERT_TRUE(runUntil([&] { return m.drive(*id).has_value(); }));
    SettingsView& v = open(m, SettingsPage::drive(*id));
    v.resize(v.sizeHint().boundedTo(QSize(640, 900)));
    v.refreshNow();
    auto* line = find<QWidget>("driveLine");
    ASSERT_NE(line, nullptr);
    auto* value = line->findChild<QLabel*>("value");
    ASSERT_NE(value, nullptr);
    v.grab();  // drawn, as on screen
    auto* scroll = v.findChild<QScrollArea*>("settingsScroll");
    ASSERT_NE(scroll, nullptr);
    const QRect at(value->mapTo(scroll->viewport(), QPoint(0, 0)), value->size());
    EXPECT_LE(at.right(), scroll->viewport()->width());
    const QString whole = SettingsTexts::driveDetail(*m.drive(*id), true, true, ComputerFolders::rootId(*id));
    EXPECT_TRUE(whole.contains("Weddings_Of_The_Whole_Summer_Season_2026")) << s(whole);
    // What is drawn fits the label: its lines, or its one line of text.
    const auto* limited = qobject_cast<LineLimitedLabel*>(value);
    const QStringList drawn = limited ? limited->shownLines(value->contentsRect().width()) : QStringList{value->text()};
    const QFontMetrics metrics(value->font());
    for (const QString& l : drawn) EXPECT_LE(metrics.horizontalAdvance(l), value->contentsRect().width() + 1) << s(l);
    EXPECT_TRUE(drawn.join(' ').startsWith("In Documents \u203A Clients")) << s(drawn.join(' '));
    EXPECT_TRUE(drawn.join(' ').endsWith(" free") || value->toolTip() == Look::plainTip(whole)) << s(value->toolTip());
    EXPECT_EQ(value->accessibleName(), whole);
}

}  // namespace
