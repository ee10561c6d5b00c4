// A whole copy from the card page on real volumes: a folder chosen, copied until
// safe and ejected with Return; Return from the sidebar; a card pulled mid-copy.
#include "CardPageTest.h"

#include <QScopeGuard>

namespace {

using CardHeader::State;

// ---- A whole copy through the page, on real volumes ----

class CardPageCopy : public Cards {
protected:
    static constexpr int clipSize = 2000000;
    void SetUp() override { ensureApplication(); }

    using Setup = CardBeside;
    // A card of three clips beside a working drive with its layout and a project; the model started and idle.
    Setup ready(MountedVolume& card, MountedVolume& work) {
        const Setup s = catalogueCardBeside(card, work, clipSize);
        AppModel& m = start();
        EXPECT_TRUE(finished(m.idle(), 30000));
        return s;
    }
    // The page of the card, on screen; every title its header shows is kept in `titles`.
    std::unique_ptr<CardView> pageOf(const QString& card) {
        auto page = std::make_unique<CardView>(model(), *model().drive(card));
        page->resize(1000, 700);
        page->show();
        QObject::connect(&model(), &AppModel::modelChanged, page.get(),
                         [this, p = page.get()] { titles << p->header()->shown().content.title; });
        return page;
    }
    // "Choose folder…" answered with the project's folder, until the plan's copy button shows.
    KitButton* chooseFolder(CardView& page, const QString& folder) {
        model().hooks().folderPicking.chooseFolder = [folder](const QString&, const QString&, const QString&) {
            return std::optional<QString>(folder);
        };
        KitButton* choose = page.findChild<KitButton*>("chooseFolder");
        EXPECT_NE(choose, nullptr);
        if (!choose) return nullptr;
        QTest::mouseClick(choose, Qt::LeftButton);
        runUntil([&] { return page.findChild<KitButton*>("copy") != nullptr; }, 30000);
        return page.findChild<KitButton*>("copy");
    }
    QStringList titles;
};

TEST_F(CardPageCopy, ChooseAFolderCopyUntilSafeAndEjectWithReturn) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const Setup s = ready(card, work);
    AppModel& m = model();
    const std::unique_ptr<CardView> page = pageOf(s.card);

    // Still to copy: three red clips in the table, and no folder for them yet.
    EXPECT_EQ(page->header()->shown().state, State::toCopy);
    EXPECT_EQ(page->header()->shown().content.title, "3 files to copy");
    const std::vector<CardRows::Row>& rows = page->table()->rows()->rows();
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].children.size(), 3u);
    for (const CardRows::Row& r : rows[0].children) EXPECT_EQ(r.status, std::optional<Status>(Status::red));
    EXPECT_EQ(page->findChild<StatusBar*>("cardStatusBar")->text(),
              Summary::cardStatusBar(askCard(m.card(s.card), &CardSession::verdict).value(), m.cards().values(&CardSession::check1).at(s.card), int64_t(m.catalog().files(s.card).size())));

    KitButton* copy = chooseFolder(*page, work.mountPoint() + "/" + s.dest);
    ASSERT_NE(copy, nullptr) << "the chosen folder brings the plan's copy button";
    EXPECT_EQ(copy->text(), Summary::copyButton(*m.card(s.card)->copyPlan()));
    EXPECT_EQ(page->header()->defaultButton(), copy);

    copyPace = 0.05;
    QTest::mouseClick(copy, Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return m.cards().values(&CardSession::copying).contains(s.card); }, 30000));
    ASSERT_TRUE(runUntil([&] { return !m.cards().values(&CardSession::copying).contains(s.card); }, 60000));
    ASSERT_TRUE(finished(m.idle(), 60000));
    EXPECT_TRUE(titles.contains("Copying 1 of 3")) << titles.join(" | ").toStdString();
    EXPECT_TRUE(titles.contains("Copying 3 of 3")) << titles.join(" | ").toStdString();
    EXPECT_LT(titles.indexOf("Copying 1 of 3"), titles.indexOf("Copying 3 of 3"));

    ASSERT_TRUE(runUntil([&] { return page->header()->shown().state == State::safe; }, 30000));
    EXPECT_EQ(page->header()->shown().content.title, "Safe to format");
    EXPECT_TRUE(std::holds_alternative<HeaderRing::Safe>(page->header()->shown().content.ring));
    KitButton* eject = page->findChild<KitButton*>("eject");
    ASSERT_NE(eject, nullptr);
    EXPECT_EQ(eject->kind(), KitButton::Kind::primary);
    EXPECT_EQ(page->header()->defaultButton(), eject);
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    QTest::keyClick(page.get(), Qt::Key_Return);
    ASSERT_TRUE(runUntil([&] { return !mountedAt(m, s.card); }, 20000)) << "Return ejects the card";
    EXPECT_FALSE(m.messages().sentence());
}

// Copy pressed on the page, and its plan held while it is looked at off the
// GUI thread: a second press (or Return) would do nothing, so the button no
// longer looks pressable until the plan lands. Let go, the copy runs to the end.
TEST_F(CardPageCopy, CopyIsDisabledWhileItsPlanIsMade) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const Setup s = ready(card, work);
    AppModel& m = model();
    const std::unique_ptr<CardView> page = pageOf(s.card);
    KitButton* copy = chooseFolder(*page, work.mountPoint() + "/" + s.dest);
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->isEnabled());

    const std::shared_ptr<HeldStep> plan = holdFirstPlan();
    QTest::mouseClick(copy, Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return plan->reached.tryAcquire(); }, 30000)) << "the copy was never planned";
    const auto held = qScopeGuard([&] { plan->goOn.release(); });
    ASSERT_TRUE(drained());
    ASSERT_TRUE(askCard(m.card(s.card), &CardSession::copyPlanning));
    copy = page->findChild<KitButton*>("copy");
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isEnabled()) << "Copy looks pressable while a press does nothing";
    EXPECT_EQ(page->header()->defaultButton(), copy);

    plan->goOn.release();
    ASSERT_TRUE(runUntil([&] { return !askCard(m.card(s.card), &CardSession::copyPlanning); }, 30000));
    ASSERT_TRUE(runUntil([&] { return page->header()->shown().state == State::safe; }, 60000)) << "the copy asked for never ran";
    cardPlanned = {};
    ASSERT_TRUE(finished(m.idle(), 60000));
}

// By keys alone in the main window at its default width: Tab to "Choose
// folder…" and Space chooses it, Tab on to the sidebar, where Return copies,
// and Return again, once the card is safe, ejects it. The page then keeps the
// card's verdict, and the card stands under "Recently checked" with its dot.
TEST_F(CardPageCopy, ReturnFromTheSidebarCopiesThenEjects) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const Setup s = ready(card, work);
    AppModel& m = model();
    CardPage::install(m);
    m.setSelection(s.card);
    MainView view(m);
    ASSERT_TRUE(showActive(view, {1100, 700}));
    auto* page = qobject_cast<CardView*>(view.page());
    ASSERT_NE(page, nullptr);
    auto* sidebar = view.findChild<SidebarList*>();
    ASSERT_NE(sidebar, nullptr);
    // Tab, as the user presses it, at least once and until `reached` holds; false after 60 presses.
    const auto tabUntil = [&](const std::function<bool(QWidget*)>& reached) {
        for (int i = 0; i < 60; ++i) {
            QWidget* now = QApplication::focusWidget();
            QTest::keyClick(now ? now : static_cast<QWidget*>(&view), Qt::Key_Tab);
            if (QWidget* then = QApplication::focusWidget(); then && reached(then)) return true;
        }
        return false;
    };

    const QString dest = work.mountPoint() + "/" + s.dest;
    m.hooks().folderPicking.chooseFolder = [dest](const QString&, const QString&, const QString&) { return std::optional<QString>(dest); };
    KitButton* choose = page->findChild<KitButton*>("chooseFolder");
    ASSERT_NE(choose, nullptr);
    ASSERT_TRUE(tabUntil([&](QWidget* w) { return w == choose; })) << "Tab never reaches Choose folder";
    QTest::keyClick(choose, Qt::Key_Space);
    ASSERT_TRUE(runUntil([&] { return page->findChild<KitButton*>("copy") != nullptr; }, 30000));
    EXPECT_EQ(page->header()->defaultButton(), page->findChild<KitButton*>("copy"));

    ASSERT_TRUE(tabUntil([&](QWidget* w) { return w == sidebar; })) << "Tab never reaches the sidebar";
    QTest::keyClick(sidebar, Qt::Key_Return);
    ASSERT_TRUE(runUntil([&] { return !m.cards().values(&CardSession::copying).empty() || page->header()->shown().state == State::safe; }, 30000))
        << "Return in the sidebar copies";
    ASSERT_TRUE(runUntil([&] { return page->header()->shown().state == State::safe; }, 60000));
    ASSERT_TRUE(finished(m.idle(), 60000));
    EXPECT_EQ(page->header()->defaultButton(), page->findChild<KitButton*>("eject"));

    ASSERT_TRUE(sidebar->hasFocus()) << "the copy took the focus out of the sidebar";
    QTest::keyClick(sidebar, Qt::Key_Return);
    ASSERT_TRUE(runUntil([&] { return !mountedAt(m, s.card); }, 20000)) << "Return in the sidebar ejects";
    EXPECT_FALSE(m.messages().sentence());
    ASSERT_TRUE(finished(m.idle(), 30000));
    QApplication::processEvents();

    // The page still shows the card's verdict, now without the buttons of a plugged-in card.
    page = qobject_cast<CardView*>(view.page());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->drive().uuid, s.card);
    EXPECT_TRUE(page->header()->isVisibleTo(&view)) << "the header gave way to a placeholder";
    const CardHeader::Header shown = page->header()->shown();
    EXPECT_EQ(shown.state, State::safe) << CardHeader::stateName(shown.state).toStdString();
    EXPECT_EQ(shown.content.title, "Safe to format");
    EXPECT_TRUE(std::holds_alternative<HeaderRing::Safe>(shown.content.ring));
    EXPECT_FALSE(shown.content.detail.contains("Plug it in to check again")) << shown.content.detail.toStdString();
    EXPECT_EQ(page->findChild<KitButton*>("eject"), nullptr);
    EXPECT_EQ(page->header()->defaultButton(), nullptr);

    const QModelIndex row = sidebar->items().indexOf(s.card);
    ASSERT_TRUE(row.isValid());
    EXPECT_EQ(row.parent().data().toString(), "Recently checked");
    const auto facts = row.data(SidebarRoles::facts).value<DriveRowFacts>();
    EXPECT_EQ(facts.indicator, DriveRowFacts::Indicator::dot);
    EXPECT_EQ(facts.status, Status::green);
    ASSERT_TRUE(card.volume->remount());
}

// The card pulled out in the middle of its copy: the page never says it is safe.
TEST_F(CardPageCopy, ACardPulledOutMidCopyIsNeverSafeToFormat) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const Setup s = ready(card, work);
    AppModel& m = model();
    const std::unique_ptr<CardView> page = pageOf(s.card);
    KitButton* copy = chooseFolder(*page, work.mountPoint() + "/" + s.dest);
    ASSERT_NE(copy, nullptr);

    copyPace = 0.05;
    QTest::mouseClick(copy, Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return m.cards().values(&CardSession::copying).contains(s.card) && m.cards().values(&CardSession::copying).at(s.card).file >= 2; }, 30000));
    QProcess umount;
    umount.start("umount", {"-l", card.mountPoint()});
    ASSERT_TRUE(umount.waitForFinished(10000) && umount.exitCode() == 0);
    emit events().unmounted(card.mountPoint());
    ASSERT_TRUE(runUntil([&] { return m.cards().values(&CardSession::copying).empty(); }, 60000));
    ASSERT_TRUE(finished(m.idle(), 60000));
    ASSERT_TRUE(poolIdle(m.pool(AppModel::Pool::userInitiated), 60000) && drained());
    EXPECT_FALSE(titles.contains("Safe to format")) << titles.join(" | ").toStdString();
    EXPECT_NE(page->header()->shown().state, State::safe);
    EXPECT_EQ(page->findChild<KitButton*>("eject"), nullptr);
    ASSERT_TRUE(card.volume->remount());
}

// The card read again (as a change of the file types that count reads every
// card) fails, at its listing or at its check after a good listing, and so
// does its check after the working drive was read again: the card is no
// longer judged by its check of before, so its page offers no Copy of that
// check's plan and spins nothing for work that is over; the failure is told.
TEST_F(CardPageCopy, AReadOrCheckThatFailsLeavesNoCopyButtonAndNoSpinner) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const Setup s = ready(card, work);
    AppModel& m = model();
    const std::unique_ptr<CardView> page = pageOf(s.card);
    const auto spinning = [&] {
        for (const Spinner* spinner : page->findChildren<Spinner*>())
            if (spinner->isVisibleTo(page.get())) return true;
        return false;
    };
    const auto fails = [&](const char* how, const std::function<void()>& breakRead, const std::function<void()>& mend,
                           const QString& read = {}) {
        SCOPED_TRACE(how);
        m.messages().dismiss();
        m.openCard(s.card).recheck();
        ASSERT_TRUE(finished(m.idle(), 30000));
        rememberFolder(m, s.card, s.work, s.dest);
        m.openCard(s.card).recheck();
        ASSERT_TRUE(finished(m.idle(), 30000));
        const KitButton* offered = page->findChild<KitButton*>("copy");
        ASSERT_TRUE(offered && offered->isVisibleTo(page.get())) << "no plan to copy before the read";
        breakRead();
        if (read.isEmpty())
            ASSERT_TRUE(finished(m.scanVolume(s.card, card.mountPoint(), DriveRole::card, false), 30000));
        else
            ASSERT_TRUE(finished(m.scanVolume(read, work.mountPoint(), DriveRole::working, false), 30000));
        ASSERT_TRUE(finished(m.idle(), 30000));
        mend();
        QApplication::processEvents();
        EXPECT_TRUE(m.messages().sentence()) << "the failure is not told";
        EXPECT_FALSE(cardValue(m.card(s.card), &CardSession::check1)) << "the check of before stands";
        const KitButton* copy = page->findChild<KitButton*>("copy");
        EXPECT_FALSE(copy && copy->isVisibleTo(page.get())) << "Copy offered for the check of before";
        const Placeholder* placeholder = page->findChild<Placeholder*>("cardPlaceholder");
        ASSERT_NE(placeholder, nullptr);
        EXPECT_TRUE(placeholder->isVisibleTo(page.get()));
        EXPECT_EQ(placeholder->text(), "Not checked yet.");
        EXPECT_FALSE(spinning()) << "a spinner for work that is over";
        EXPECT_FALSE(busyLine(m, s.card).has_value());
    };
    // A folder of the card cannot be listed.
    fails("the listing", [&] {
        cardWalked = [](const QString&) { throw DriveScanner::ScanError::cannotList("DCIM", "FAKE-CARD", EIO); };
    }, [&] { cardWalked = nullptr; });
    // Listed, then its check cannot read the catalog's files.
    bool armed = false, broken = false;
    const QMetaObject::Connection breaking = QObject::connect(&m, &AppModel::changed, [&](AppModel::Field f) {
        if (f != AppModel::Field::busy || !armed || broken ||
            !busyLine(m, s.card).value_or("").startsWith("Checking against"))
            return;
        broken = true;
        Catalog(space.catalogPath()).exec("ALTER TABLE files RENAME TO files_away");
    });
    const auto mend = [&] {
        ASSERT_TRUE(broken) << "the check never started";
        Catalog(space.catalogPath()).exec("ALTER TABLE files_away RENAME TO files");
        armed = broken = false;
    };
    fails("the check", [&] { armed = true; }, mend);
    // The working drive read again, then the card's check against it fails.
    fails("the check after the drive's read", [&] { armed = true; }, mend, s.work);
    QObject::disconnect(breaking);
}

}  // namespace
