// The main window's question of a new drive's role over a real model and
// catalog: when it waits, drives answered in turn, the role menus, answers
// that never overlap, and a real volume never seen before (offscreen).
#include "MainWindowTest.h"

namespace main_window_tests {
namespace {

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

// Return, or the keypad's Enter as on every other sheet, on an answer the user
// tabbed to picks that answer, whether or not another is suggested; away from
// every answer it picks the suggested one.
TEST_F(Window, ReturnOnAnAnswerTabbedToPicksThatAnswer) {
    AppModel& m = startWith({});
    MainView view(m);
    view.show();
    struct Case {
        AppModel::PendingDrive drive;
        const char* tabbedTo;  // "": none
        Qt::Key key;
        const char* picked;
    };
    const auto cam = pending("N1", "FAKE Cam", DriveRole::card, true);
    const Case cases[] = {{cam, "role-ignore", Qt::Key_Return, "role-ignore"},
                          {pending("N2", "FAKE Disk", DriveRole::unassigned, false), "role-backup", Qt::Key_Return,
                           "role-backup"},
                          {cam, "", Qt::Key_Enter, "role-card"},
                          {cam, "role-ignore", Qt::Key_Enter, "role-ignore"}};
    for (const Case& c : cases) {
        m.roleQuestions().setAsked(c.drive);
        settle();
        auto* sheet = qobject_cast<RolePromptSheet*>(view.presented());
        ASSERT_NE(sheet, nullptr);
        QStringList pressed;
        for (KitButton* b : sheet->prompt()->answers())
            QObject::connect(b, &QAbstractButton::clicked, [&pressed, b] { pressed << b->objectName(); });
        sheet->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
        if (*c.tabbedTo) {
            auto* target = sheet->findChild<KitButton*>(c.tabbedTo);
            for (int i = 0; i < 10 && QApplication::focusWidget() != target; ++i)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : sheet, Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), target);
        }
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : sheet, c.key,
                        c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(pressed, QStringList{c.picked}) << c.tabbedTo << " " << c.key;
        settle();
        m.roleQuestions().setAsked(std::nullopt);
        settle();
    }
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

// The role question shown as the popover holds it (compact, 340 px wide) or as its sheet.
std::unique_ptr<QWidget> shownPrompt(AppModel& m, const AppModel::PendingDrive& p, bool compact) {
    std::unique_ptr<QWidget> host;
    if (compact) {
        host = std::make_unique<RolePrompt>(m, p, true);
        host->resize(340, host->heightForWidth(340));
    } else {
        host = std::make_unique<RolePromptSheet>(m, p, nullptr);
    }
    host->show();
    QApplication::processEvents();
    return host;
}

// A drive named with one long word (a volume label without spaces) is named
// whole in the role question, in the sheet and in the compact form: the title
// is never squeezed below the width its text needs, which would cut the name
// mid-letter with nothing to tell it from another of the same start.
TEST_F(Window, ALongNameWithoutSpacesIsNamedWholeInTheRoleQuestion) {
    AppModel& m = startWith({});
    const auto p = pending("N1", "FAKE_HARBOUR_WEDDINGS_2026_SECOND_SHOOTER_ARCHIVE_B", DriveRole::working, false);
    for (const bool compact : {true, false}) {
        SCOPED_TRACE(compact ? "compact" : "sheet");
        const std::unique_ptr<QWidget> host = shownPrompt(m, p, compact);
        auto* title = host->findChild<QLabel*>("roleTitle");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), "New drive: FAKE_HARBOUR_WEDDINGS_2026_SECOND_SHOOTER_ARCHIVE_B");
        EXPECT_LE(title->minimumSizeHint().width(), title->width());
        EXPECT_GE(title->height(), title->heightForWidth(title->width()));
        EXPECT_EQ(LayoutCheck::problems(*host), QStringList());
    }
}

// The lines under the title (why the drive looks like a card, what it is, its
// hardware model) are told whole at the sheet's fixed width and the popover's,
// going on to further lines rather than running off the edge mid-word.
TEST_F(Window, TheRoleQuestionsLinesAreToldWholeAtItsWidth) {
    AppModel& m = startWith({});
    auto p = pending("N1", "FAKE Untitled", DriveRole::card, true);
    p.capacity = 128'000'000'000;
    p.cardHint = "It's 128 GB, formatted like a card, with nothing on it yet.";
    p.model = "FAKE Generic STORAGE DEVICE USB3 Multi-Card Reader Rev 1.00 Slot SD/MMC";
    for (const bool compact : {true, false}) {
        SCOPED_TRACE(compact ? "compact" : "sheet");
        const std::unique_ptr<QWidget> host = shownPrompt(m, p, compact);
        if (compact) {
            EXPECT_EQ(host->width(), 340);
        }
        auto* hint = host->findChild<QLabel*>("roleHint");
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->text(), *p.cardHint);
        EXPECT_EQ(LayoutCheck::problems(*host), QStringList());
    }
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
}  // namespace main_window_tests
