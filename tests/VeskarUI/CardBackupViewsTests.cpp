// The card page's second-copy line and its backup tick over a real card,
// working drive and backup drive (private ext4 volumes), the model's real copy
// and its runner's real follow-on backup; the working drive page's back-up
// button once the model's own backup check has seen that backup.
#include "Appearance.h"
#include "Application.h"
#include "BackupRunnerProbe.h"
#include "CardFixture.h"
#include "DrawnLines.h"
#include "Support/TickBoxSight.h"

#include "VeskarCore/Copy/BackupTo.h"
#include "VeskarUI/Backups/BackUpButton.h"
#include "VeskarUI/Backups/CardBackupNote.h"
#include "VeskarUI/Backups/CardBackupTick.h"
#include "VeskarUI/Backups/CardSecondCopy.h"
#include "VeskarUI/CardPage/CardView.h"
#include "VeskarUI/DrivePages/DrivePages.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/Notes.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include "Screenshots/LayoutCheck.h"

namespace {

class CardBackupViews : public Cards {
protected:
    void SetUp() override { ensureApplication(); }
    // A card beside a working drive, and a backup drive that backups are on for.
    AppModel& ready(int vaultMiB, bool afterCard) {
        card = std::make_unique<MountedVolume>(space.volumeRoot(), "FAKE-CARD");
        work = std::make_unique<MountedVolume>(space.volumeRoot(), "FAKE-WORK", QString(), roomy);
        vault = std::make_unique<MountedVolume>(space.volumeRoot(), "FAKE-VAULT", QString(), vaultMiB);
        for (auto* v : {card.get(), work.get(), vault.get()}) {
            if (!v->volume->ok()) {
                ADD_FAILURE() << v->volume->skipReason().toStdString();
                return start();
            }
        }
        s = catalogueCardBeside(*card, *work, 300000);
        EXPECT_TRUE(QDir().mkpath(vault->mountPoint() + "/Backups"));
        // The backup check judges only against a backup drive that holds files.
        if (checksOn) write(vault->mountPoint() + "/Backups/older.txt", "kept from before");
        {
            Catalog c(space.catalogPath());
            vaultId = catalogueVolume(c, vault->mountPoint(), DriveRole::backup).uuid;
            BackupTo::setOn(vaultId, true, c);
            BackupTo::setPlace(vaultId, BackupTo::Place::inside("Backups"), c);
            BackupTo::setAfterCard(afterCard, c);
            if (checksOn) c.setSetting("backups.checks", QString("on"));
        }
        AppModel& m = start();
        m.hooks().notifications.notify = [](const QString&, const QString&, const QString&) {};
        m.hooks().windows.showBackupProgress = [] {};
        EXPECT_TRUE(finished(m.idle(), 30000));
        rememberFolder(m, s.card, s.work, s.dest);
        m.openCard(s.card).recheck();
        EXPECT_TRUE(finished(m.idle(), 30000));
        return m;
    }
    // The card's page, shown; its tick and second-copy line.
    void page(AppModel& m) {
        view = std::make_unique<CardView>(m, *m.drive(s.card));
        view->resize(900, 700);
        view->show();
        tick = view->findChild<CardBackupTick*>();
        line = view->findChild<CardSecondCopy*>();
    }
    static QString noteText(CardSecondCopy& line) {
        QStringList out;
        for (QLabel* l : line.findChildren<QLabel*>()) {
            if (l->isVisibleTo(&line) && !l->text().isEmpty()) out << l->text();
        }
        return out.join(" | ");
    }

    bool checksOn = false;
    std::unique_ptr<MountedVolume> card, work, vault;
    CardBeside s;
    QString vaultId;
    std::unique_ptr<CardView> view;
    CardBackupTick* tick = nullptr;
    CardSecondCopy* line = nullptr;
};

// The tick starts from the setting; copied with it on, the note shows the
// backup running and then, once it has finished, the drives that hold the files.
// With backup checks on, the working page's button, with the card's project
// picked, offers that project while the check finds its files on no backup
// drive, and reads "On FAKE-VAULT", disabled, once the check has seen the backup.
TEST_F(CardBackupViews, TickedCardShowsItsBackupRunningThenDone) {
    checksOn = true;
    AppModel& m = ready(roomy, true);
    if (HasFailure()) return;
    page(m);
    DrivePage drivePage(m, s.work, true);
    drivePage.resize(900, 600);
    drivePage.show();
    ASSERT_TRUE(runUntil([&] { return knownValue(m.known(s.work), &KnownDrive::tree); }, 30000));
    const QString project = s.dest.section(u'/', 0, -2);
    drivePage.pick()->setPath(project);
    BackUpButton* button = drivePage.backUp();
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->shown().folder, project);
    // Files of the project not yet on the backup drive, by the model's latest check.
    auto lacking = [&] {
        const Check2Result* check = check2Of(m, s.work);
        if (!check) return false;
        for (const Check2Result::Project& p : check->projects) {
            if (p.path == project) return p.files > 0 && !p.backedUpTo.contains("FAKE-VAULT");
        }
        return false;
    };
    backupPace = 0.05;
    std::vector<CardSecondCopy::Shows> seen;
    bool doneEarly = false;
    QObject::connect(&m.backupRunner(), &BackupRunner::changed, line, [&] {
        if (seen.empty() || seen.back() != line->shows()) seen.push_back(line->shows());
        // The done sentence only once the runner has recorded the finished backup.
        if (noteText(*line).contains(" and on FAKE-VAULT") && !m.backupRunner().cardDone().contains(s.card))
            doneEarly = true;
    });
    // Backups paused while the backup check sees the copied files: the project is offered.
    m.backupRunner().togglePause();
    m.card(s.card)->copy(false);
    ASSERT_TRUE(runUntil([&] { return line->note() && line->note()->findChild<QProgressBar*>(); }, 30000));
    EXPECT_TRUE(noteText(*line).startsWith("Backing up to FAKE-VAULT")) << noteText(*line).toStdString();
    ASSERT_TRUE(runUntil([&] { return lacking(); }, 30000));
    ASSERT_TRUE(runUntil([&] { return button->button()->text().startsWith("Back up \u201c"); }))
        << button->button()->text().toStdString();
    EXPECT_EQ(button->button()->text(), "Back up \u201c" + project.section(u'/', -1) + "\u201d to FAKE-VAULT\u2026");
    m.backupRunner().togglePause();
    BackupRunner& r = m.backupRunner();
    ASSERT_TRUE(runUntil([&] { return r.cardDone().contains(s.card) && r.jobs().empty(); }, 60000));
    ASSERT_TRUE(runUntil([&] { return noteText(*line).contains("and on"); }));
    EXPECT_EQ(noteText(*line), "Every file on this card has a checked copy on FAKE-WORK and on FAKE-VAULT.");
    EXPECT_FALSE(doneEarly);
    EXPECT_EQ(line->shows(), CardSecondCopy::Shows::backupNote);

    // The model's own backup check after the backup: every file of the project on FAKE-VAULT.
    ASSERT_TRUE(runUntil([&] {
        const Check2Result* check = check2Of(m, s.work);
        if (!check) return false;
        for (const Check2Result::Project& p : check->projects) {
            if (p.path == project) return p.files == 3 && p.backedUpTo == QStringList{"FAKE-VAULT"};
        }
        return false;
    }, 30000));
    ASSERT_TRUE(runUntil([&] { return button->button()->text() == "On FAKE-VAULT"; }));
    EXPECT_FALSE(button->button()->isEnabled());
    EXPECT_TRUE(button->isVisible());
}

// The user's untick wins over the setting: the copy queues no backup and the
// page keeps the second-copy reminder.
TEST_F(CardBackupViews, UntickedCardQueuesNothing) {
    AppModel& m = ready(roomy, true);
    if (HasFailure()) return;
    page(m);
    ASSERT_TRUE(tick && line);
    QTest::mouseClick(tick->box(), Qt::LeftButton, {}, QPoint(8, tick->box()->height() / 2));
    EXPECT_FALSE(m.backupRunner().ticked(s.card));
    EXPECT_TRUE(BackupTo::afterCard(m.catalog())) << "the setting itself is left alone";
    m.card(s.card)->copy(false);
    ASSERT_TRUE(runUntil([&] { return m.cards().values(&CardSession::check1).at(s.card).safeToFormat() && m.cards().values(&CardSession::copying).empty(); }, 30000));
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_TRUE(drained());
    EXPECT_TRUE(m.backupRunner().jobs().empty());
    EXPECT_FALSE(m.backupRunner().cardState(s.card));
    ASSERT_TRUE(runUntil([&] { return line->shows() == CardSecondCopy::Shows::reminder; }));
    EXPECT_NE(line->findChild<SecondCopyNote*>(), nullptr);
    EXPECT_FALSE(tick->box()->isChecked());
}

// The card page's "After copying, back it up too" box shows, ticked or not,
// on a light and on a dark desktop: an empty box is never lost against the page.
TEST_F(CardBackupViews, TheTickShowsTickedOrNotLightAndDark) {
    AppModel& m = ready(roomy, false);
    if (HasFailure()) return;
    page(m);
    ASSERT_TRUE(tick && tick->isVisible());
    for (const bool ticked : {false, true}) {
        if (tick->box()->isChecked() != ticked)
            QTest::mouseClick(tick->box(), Qt::LeftButton, {}, QPoint(8, tick->box()->height() / 2));
        ASSERT_EQ(tick->box()->isChecked(), ticked);
        for (const bool dark : {false, true}) {
            view->setPalette(Appearance::scheme(dark));
            EXPECT_GE(tickBoxEdgeContrast(*tick->box()), 40)
                << (ticked ? "ticked" : "unticked") << (dark ? " in dark" : " in light");
        }
    }
}

// A backup drive too full for the card's files: the backup never reads done.
TEST_F(CardBackupViews, BackupToAFullDriveNeverReadsDone) {
    AppModel& m = ready(16, true);
    if (HasFailure()) return;
    page(m);
    ASSERT_TRUE(line);
    bool done = false;
    QObject::connect(&m.backupRunner(), &BackupRunner::changed, line, [&] {
        done = done || noteText(*line).contains(" and on FAKE-VAULT");
    });
    m.card(s.card)->copy(false);
    BackupRunner& r = m.backupRunner();
    ASSERT_TRUE(runUntil([&] { return m.cards().values(&CardSession::check1).at(s.card).safeToFormat() && !r.isRunning(vaultId) && r.result(); },
                         60000));
    ASSERT_TRUE(finished(m.idle(), 30000) && drained());
    EXPECT_FALSE(done);
    EXPECT_FALSE(r.cardDone().contains(s.card));
    EXPECT_FALSE(noteText(*line).contains(" and on FAKE-VAULT")) << noteText(*line).toStdString();
}

// Each runner state's words, and the make button's call, on the note alone.
// A backup drive with a long name, or a folder to make whose name has no
// space to break it at, in a panel as narrow as the menu-bar popover's: every
// state fits, each text broken inside the panel, the make button's title
// ending in "…" (whole in its tip) rather than widening the panel past its room.
TEST_F(CardBackupViews, NotesFitANarrowPanelWhateverTheDrivesName) {
    AppModel& m = start();
    using Case = BackupRunner::CardState::Case;
    const QString name = "FAKE Vault of the whole summer season of weddings and launch films";
    const QString unbroken = "2025/Acme_Corporation_Worldwide_Holdings_and_Partners_International";
    const struct {
        const char* what;
        BackupRunner::CardState state;
    } cases[] = {
        {"running", {.kind = Case::running, .backup = name, .backupOpening = name, .file = 3, .files = 212, .fraction = 0.2, .detail = "About 4 min left"}},
        {"unplugged", {.kind = Case::unplugged, .backup = name, .backupOpening = name}},
        {"folders to make", {.kind = Case::needsFolders, .backup = name, .backupOpening = name, .folders = {"2025", "2025/Client work"}}},
        {"a folder without spaces to make", {.kind = Case::needsFolders, .backup = "FAKE-VAULT", .backupOpening = "FAKE-VAULT", .folders = {"2025", unbroken}}},
        {"done", {.kind = Case::done, .backups = {name, name + " two"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget panel;
        panel.setFixedWidth(320);
        auto* column = new QVBoxLayout(&panel);
        auto* note = new CardBackupNote(m.backupRunner(), &panel);
        column->addWidget(note);
        note->present(c.state, "FAKE-WORK");
        // As tall as the panel's texts wrap to at its width, as the page and the popover lay it out.
        panel.setFixedHeight(panel.heightForWidth(320));
        panel.show();
        QCoreApplication::processEvents();
        EXPECT_LE(note->minimumSizeHint().width(), 320 - 2 * column->contentsMargins().left());
        EXPECT_EQ(LayoutCheck::problems(panel), QStringList());
        for (QLabel* l : note->findChildren<QLabel*>()) {
            if (l->isVisibleTo(&panel) && !l->text().isEmpty()) expectLinesFit(l);
        }
    }
}

TEST_F(CardBackupViews, NoteWordsForEachState) {
    AppModel& m = start();
    using Case = BackupRunner::CardState::Case;
    const struct {
        const char* name;
        BackupRunner::CardState state;
        QString text;
        QString button;
    } cases[] = {
        {"waiting its turn", {.kind = Case::running, .backup = "FAKE Vault", .backupOpening = "FAKE Vault", .detail = "Waiting its turn"},
         "Backing up to FAKE Vault | Waiting its turn", "Pause"},
        {"a file number above the total",
         {.kind = Case::running, .backup = "FAKE Vault", .backupOpening = "FAKE Vault", .file = 7, .files = 5, .fraction = 0.5},
         "Backing up to FAKE Vault \u00b7 5 of 5", "Pause"},
        {"unplugged", {.kind = Case::unplugged, .backup = "FAKE Vault", .backupOpening = "FAKE Vault"},
         "FAKE Vault was unplugged. | Plug it back in and Veskar carries on by itself. Keep a second copy before you "
         "format.",
         ""},
        {"one folder", {.kind = Case::needsFolders, .backup = "FAKE Vault", .backupOpening = "FAKE Vault", .folders = {"2025"}},
         "FAKE Vault doesn't have 2025 yet.", "Make it on FAKE Vault"},
        {"several folders",
         {.kind = Case::needsFolders, .backup = "R&D", .backupOpening = "R&D", .folders = {"2025", "2025/Client work"}},
         "R&D doesn't have 2025 \u203a Client work yet.", "Make them on R&&D"},
        {"done on two drives", {.kind = Case::done, .backups = {"FAKE Vault A", "FAKE Vault B"}},
         "Every file on this card has a checked copy on FAKE-WORK and on FAKE Vault A, B.", ""},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        CardBackupNote note(m.backupRunner());
        note.present(t.state, "FAKE-WORK");
        QStringList texts;
        for (QLabel* l : note.findChildren<QLabel*>()) {
            if (!l->text().isEmpty()) texts << l->text();
        }
        EXPECT_EQ(texts.join(" | "), t.text);
        auto* button = note.findChild<KitButton*>();
        EXPECT_EQ(button ? button->text() : QString(), t.button);
    }
    // The pause button pauses every backup and then offers "Resume".
    CardBackupNote note(m.backupRunner());
    note.present({.kind = Case::running, .backup = "FAKE Vault", .backupOpening = "FAKE Vault", .files = 3}, "FAKE-WORK");
    QTest::mouseClick(note.findChild<KitButton*>("pause"), Qt::LeftButton);
    EXPECT_TRUE(m.backupRunner().paused());
    note.present({.kind = Case::running, .backup = "FAKE Vault", .backupOpening = "FAKE Vault", .file = 1, .files = 3}, "FAKE-WORK");
    EXPECT_EQ(note.findChild<KitButton*>("pause")->text(), "Resume");
    m.backupRunner().togglePause();
}

// The note is made again when the time left first shows under a running
// backup: the keyboard stays on its Pause, and Space pauses.
TEST_F(CardBackupViews, TheKeyboardStaysOnPauseWhenTheTimeLeftShows) {
    AppModel& m = start();
    using Case = BackupRunner::CardState::Case;
    CardBackupNote note(m.backupRunner());
    BackupRunner::CardState running{.kind = Case::running, .backup = "FAKE Vault", .backupOpening = "FAKE Vault",
                                    .file = 1, .files = 3};
    note.present(running, "FAKE-WORK");
    note.show();
    note.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&note));
    note.findChild<KitButton*>("pause")->setFocus(Qt::TabFocusReason);
    running.detail = "About 4 min left";
    note.present(running, "FAKE-WORK");
    ASSERT_TRUE(note.findChild<QLabel*>("cardBackupDetail"));
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "pause");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(m.backupRunner().paused());
    m.backupRunner().togglePause();
}

}  // namespace
