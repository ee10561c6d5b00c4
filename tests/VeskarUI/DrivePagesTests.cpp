// The drive pages and the cards block over a real model and catalog
// (offscreen, clicked and typed at for real): the working and backup drives'
// headers, free space and banners, and a working drive with a card beside it
// end to end.
#include "DrivePagesTest.h"
#include "PoolTaken.h"
#include "Screenshots/LayoutCheck.h"
#include "VeskarCore/Status/CardStates.h"

#include "VeskarUI/CardPage/CopyTarget.h"
#include "VeskarUI/Kit/Banner.h"
#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "VeskarUI/MainWindow/RolePrompt.h"

#include <QVBoxLayout>

namespace {

// ---- The working drive's page ----

TEST_F(DrivePagesTest, WorkingHeaderAcrossBackupCheckStates) {
    AppModel& m = startWith({{"W1", "FAKE Work", DriveRole::working}, {"B1", "FAKE Back", DriveRole::backup}});
    Check2Result::Backup back;
    back.name = "FAKE Back";
    back.uuid = "B1";
    back.filesTotal = 10;
    back.filesFingerprinted = 10;
    const auto project = [](Status status, bool onlyUnconfirmed) {
        Check2Result::Project p;
        p.path = p.name = "P";
        p.status = status;
        if (status == Status::red) p.notBackedUp = {"P/a"};
        if (onlyUnconfirmed) p.notConfirmed = {"P/a"};
        return p;
    };
    const auto result = [&](bool ready, std::vector<Check2Result::Project> projects) {
        Check2Result r;
        r.working = "FAKE Work";
        r.workingUUID = "W1";
        r.checkedAt = m.now();
        if (ready) r.backups = {back};
        r.projects = std::move(projects);
        return r;
    };
    const QString pluggedText =
        "Your working drive. Cards are checked against it, and New project folders and copies go here — nothing else.";
    struct Case {
        const char* what;
        bool plugged, checksOn;
        std::optional<Check2Result> check;
        std::optional<Status> dot;
        std::optional<QString> detail;  // none: the check's backup line
        bool extraColumn;
    };
    const Case cases[] = {
        {"checks off, plugged", true, false, std::nullopt, std::nullopt, pluggedText, false},
        {"checks off, unplugged", false, false, std::nullopt, std::nullopt,
         "Your working drive isn't plugged in. Cards wait, grey, until it is.", false},
        {"checks on, no result yet", true, true, std::nullopt, std::nullopt, "Checking backups…", false},
        {"a result without backup drives", true, true, result(false, {}), std::nullopt, std::nullopt, false},
        {"missing projects", true, true, result(true, {project(Status::red, false)}), Status::red, std::nullopt, true},
        {"red but only waiting", true, true, result(true, {project(Status::red, true)}), std::nullopt, std::nullopt, true},
        {"all backed up", true, true, result(true, {project(Status::green, false)}), Status::green, std::nullopt, true},
        {"checks off hide a result", true, false, result(true, {project(Status::red, false)}), std::nullopt, pluggedText,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.plugged) plug("W1"); else unplug("W1");
        m.sidebar().setShowBackups(c.checksOn);
        StandInDrives::check2(m).clear();
        if (c.check) StandInDrives::check2(m)["W1"] = *c.check;
        const StatusHeader::Content h = DrivePages::workingHeader(m, record("W1"), 500'000'000);
        EXPECT_EQ(s(h.detail), s(c.detail ? *c.detail : Summary::backupLine(*c.check, m.now())));
        EXPECT_EQ(h.dot, c.dot);
        EXPECT_EQ(DrivePages::workingColumn(m, record("W1")).kind,
                  c.extraColumn ? BrowseColumn::Kind::backup : BrowseColumn::Kind::none);
        if (!c.check || !c.check->ready()) {
            EXPECT_FALSE(h.note.has_value());
        }
    }

    // Getting to know the drive: the progress line ends the sub-detail and the note says why.
    plug("W1");
    m.openDrive("W1").showProgress(DriveSession::Job::knowing, AppModel::KnowProgress{3, 10});
    m.standInChanged(AppModel::Field::gettingToKnow);
    const auto line = pluggedSays(m, record("W1").uuid, &DriveSession::knowLine);
    ASSERT_TRUE(line.has_value());
    const StatusHeader::Content knowing = DrivePages::workingHeader(m, record("W1"), 500'000'000);
    EXPECT_TRUE(knowing.subdetail->endsWith(" · " + *line)) << s(*knowing.subdetail);
    EXPECT_EQ(knowing.note, Summary::gettingToKnowNote("FAKE Work"));
}

TEST_F(DrivePagesTest, FreeSpaceComesFromTheRealVolumeWhilePluggedAndFromTheRecordOtherwise) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    // The model reads a drive's free space only from its own volume.
    const QString w = work.uuid;
    ASSERT_FALSE(w.isEmpty());
    AppModel& m = startWith({{w, "FAKE Work", DriveRole::working}});
    const DriveRecord unplugged = record(w);  // catalogued with no capacity and no free space
    EXPECT_EQ(DrivePages::freeSpace(m, unplugged), unplugged.free);
    EXPECT_EQ(DrivePages::capacityOf(unplugged, 4096), 4096) << "no recorded capacity: the free space stands in";
    EXPECT_EQ(std::get<HeaderRing::Full>(DrivePages::workingHeader(m, unplugged, 4096).ring).percent, 0);
    // A capacity recorded before the drive was formatted anew can be below what is free now: the free space
    // stands in for it, so the ring and the line never read less than empty.
    DriveRecord outgrown = unplugged;
    outgrown.capacity = 1000;
    EXPECT_EQ(DrivePages::capacityOf(outgrown, 4096), 4096);
    for (const StatusHeader::Content& h : {DrivePages::workingHeader(m, outgrown, 4096),
                                           DrivePages::backupHeader(m, outgrown, 4096)}) {
        EXPECT_EQ(std::get<HeaderRing::Full>(h.ring).percent, 0);
        EXPECT_TRUE(h.subdetail && h.subdetail->contains(" · 0% full")) << s(h.subdetail);
    }

    plug(w, work.mountPoint());
    EXPECT_EQ(DrivePages::freeSpace(m, record(w)), unplugged.free) << "until the model has read the volume";
    ASSERT_TRUE(finished(m.driveSpace().read()));
    const int64_t real = ReadOnlyFile::volumeInfo(work.mountPoint()).free.value_or(-1);
    ASSERT_GT(real, 0);
    EXPECT_EQ(DrivePages::freeSpace(m, record(w)), real);
    // Facts that cannot be read: the record's. The volume goes first, or the
    // model finds the drive at its own mount still.
    ASSERT_TRUE(work.volume->unmount());
    const QString gone = space.volumeRoot() + "/gone";
    plug(w, gone);
    ASSERT_TRUE(runUntil([&] {
        const DriveSession* session = m.plugged(w);
        return session && session->mount() == gone;
    }));
    // The drive's read may have kept a figure in its record meanwhile.
    EXPECT_FALSE(m.plugged(w)->freeBytes().has_value()) << "read at another mount";
    EXPECT_EQ(DrivePages::freeSpace(m, record(w)), record(w).free);
    ASSERT_TRUE(finished(m.driveSpace().read()));
    EXPECT_FALSE(m.plugged(w)->freeBytes().has_value());
    EXPECT_EQ(DrivePages::freeSpace(m, record(w)), record(w).free);
}

// The pages answer from the model alone: built and redrawn while the catalog is
// kept off the GUI thread, a working page with the free space the model has for
// it, a backup page with its backup switch as the model keeps it.
TEST_F(DrivePagesTest, PagesReadNothingButTheModel) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    AppModel& m = startWith({{"W1", "FAKE Work", DriveRole::working}, {"B1", "FAKE Back", DriveRole::backup}});
    plug("W1", work.mountPoint());
    plug("B1");
    m.backupChoicesKeeping().setOn("B1", true);
    ASSERT_TRUE(finished(m.driveSpace().read()));
    ASSERT_TRUE(finished(m.idle()));
    // Another volume than the drive's own at its mount point gives it no free
    // space: the page shows the figure the model has, the record's.
    const int64_t free = DrivePages::freeSpace(m, record("W1"));
    const auto texts = [](QWidget* w) {
        QStringList out;
        for (QLabel* l : w->findChildren<QLabel*>()) out << l->text();
        return out;
    };
    const int64_t before = CatalogThreadGuard::forbiddenUses();
    {
        const CatalogThreadGuard::Forbid noCatalog;
        DrivePage working(m, "W1", true);
        working.show();
        emit m.modelChanged();
        EXPECT_TRUE(texts(working.header()).contains(Summary::workingHeadline(free)));
        DrivePage backup(m, "B1", false);
        backup.show();
        const DriveRecord b = record("B1");
        const QString on = Summary::backupDriveLine(b.name, true, 100, b.lastSeen, false, m.sidebar().showBackups(), true);
        EXPECT_TRUE(texts(backup.header()).contains(on)) << s(texts(backup.header()).join(" | "));
        m.backupChoicesKeeping().setOn("B1", false);
        EXPECT_FALSE(texts(backup.header()).contains(on)) << "the switch as the model keeps it";
    }
    EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), before) << "a drive page read the catalog on the GUI thread";
}

TEST_F(DrivePagesTest, StateBannerAndShowInFileManagerFollowPluggedAndBusy) {
    AppModel& m = startWith({{"W1", "FAKE Work", DriveRole::working}, {"B1", "FAKE Back", DriveRole::backup}});
    for (const bool working : {true, false}) {
        const QString id = working ? "W1" : "B1";
        DrivePage page(m, id, working);
        struct Case {
            bool plugged, busy;
            QString title;  // empty: no banner
        };
        for (const Case& c : {Case{true, true, "Updating…"}, Case{false, true, "Not plugged in."},
                              Case{true, false, ""}, Case{false, false, "Not plugged in."}}) {
            SCOPED_TRACE(s(id) + (c.plugged ? " plugged" : " unplugged") + (c.busy ? " busy" : ""));
            if (c.plugged) plug(id); else unplug(id);
            if (c.busy) StandInDrives::busy(m)[id] = "Reading files…"; else StandInDrives::busy(m).erase(id);
            m.standInChanged(AppModel::Field::busy);
            auto* banner = page.findChild<Banner*>("stateBanner");
            EXPECT_EQ(banner != nullptr, !c.title.isEmpty());
            if (banner) {
                EXPECT_TRUE(banner->shownText().startsWith(c.title)) << s(banner->shownText());
            }
            if (banner && c.busy && c.plugged) {
                EXPECT_NE(banner->shownText().indexOf("Reading files…"), -1);
            }
            if (banner && !c.plugged) {
                const QString rest = Summary::workingUnpluggedDetail(record(id).name, record(id).lastSeen);
                EXPECT_NE(banner->shownText().indexOf(rest), -1) << s(banner->shownText());
            }
            EXPECT_EQ(page.findChild<QAbstractButton*>("showInFileManager")->isEnabled(), c.plugged);
        }
    }
}

// Top to bottom under the header: what the backups are doing with the drive,
// then (the working drive's) cards, then the state banner, then the browser.
TEST_F(DrivePagesTest, TheBackupBannersComeRightUnderTheHeader) {
    AppModel& m = startWith({{"W1", "FAKE Work", DriveRole::working}, {"B1", "FAKE Back", DriveRole::backup}});
    for (const bool working : {true, false}) {
        const QString id = working ? "W1" : "B1";
        SCOPED_TRACE(s(id));
        unplug(id);
        DrivePage page(m, id, working);
        auto* column = qobject_cast<QVBoxLayout*>(page.layout());
        ASSERT_NE(column, nullptr);
        auto* banner = page.findChild<Banner*>("stateBanner");
        ASSERT_NE(banner, nullptr);
        const int header = column->indexOf(page.header());
        const int backups = column->indexOf(page.findChild<QWidget*>("backupBanners"));
        const int state = column->indexOf(banner->parentWidget());
        const int browser = column->indexOf(page.browser());
        EXPECT_EQ(backups, header + 2);  // after the header's divider
        if (working) {
            EXPECT_GT(column->indexOf(page.cards()), backups);
            EXPECT_GT(state, column->indexOf(page.cards()));
        }
        EXPECT_GT(state, backups);
        EXPECT_GT(browser, state);
    }
}

TEST_F(DrivePagesTest, BackupHeaderCountsWhatIsKnownAndTellsTheChecksSwitch) {
    AppModel& m = startWith({{"B1", "FAKE Back", DriveRole::backup}});
    DriveRecord d = record("B1");
    for (const auto& [total, hashed, percent] : {std::tuple{0, 0, 100}, {7, 3, 42}, {7, 7, 100}}) {
        d.filesTotal = total;
        d.filesHashed = hashed;
        EXPECT_EQ(DrivePages::percentKnown(d), percent);
    }
    for (const bool on : {false, true}) {
        m.sidebar().setShowBackups(on);
        EXPECT_EQ(s(DrivePages::backupHeader(m, d, 1000).detail),
                  s(Summary::backupDriveLine("FAKE Back", false, 100, d.lastSeen, true, on, false)));
    }
}

// ---- The cards block ----

TEST_F(DrivePagesTest, CardsBlockListsPluggedCardsScrollsFromFourAndAClickOnlySelects) {
    AppModel& m = startWith({{"W1", "FAKE Work", DriveRole::working},
                             {"C1", "FAKE Card 1", DriveRole::card},
                             {"C2", "FAKE Card 2", DriveRole::card},
                             {"C3", "FAKE Card 3", DriveRole::card},
                             {"C4", "FAKE Card 4", DriveRole::card}});
    plug("W1");
    CardsBlock block(m, "W1");
    ASSERT_NE(block.findChild<QLabel*>("noCards"), nullptr);
    EXPECT_EQ(s(block.findChild<QLabel*>("noCards")->text()), "No cards plugged in");

    for (const char* id : {"C1", "C2", "C3"}) plug(id);
    EXPECT_EQ(block.scrollArea(), nullptr);
    const auto rows = block.findChildren<CardRowButton*>();
    ASSERT_EQ(rows.size(), 3);
    const auto page = m.summary().cardsOnPage(record("W1"));
    EXPECT_EQ(s(rows[0]->accessibleName()), s(page[0].nameOpening + ": " + page[0].row.title));
    plug("C4");
    ASSERT_NE(block.scrollArea(), nullptr);
    EXPECT_EQ(block.scrollArea()->height(), 200);
    EXPECT_EQ(block.scrollArea()->widget()->findChildren<CardRowButton*>().size(), 4);

    block.resize(600, 300);
    block.show();
    QCoreApplication::processEvents();
    auto* second = block.scrollArea()->widget()->findChildren<CardRowButton*>()[1];
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_EQ(m.selection(), QString("C2"));
    EXPECT_EQ(mountedCount(m), 5u);

    // Back to three: the list stands on the page again, heading and rows.
    unplug("C4");
    EXPECT_EQ(block.scrollArea(), nullptr);
    QCoreApplication::processEvents();
    int shown = 0;
    for (CardRowButton* r : block.findChildren<CardRowButton*>()) shown += r->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 3);
    ASSERT_NE(block.findChild<QWidget*>("cardsSection"), nullptr);
    EXPECT_TRUE(block.findChild<QWidget*>("cardsSection")->isVisible());
}

// The list is drawn again whenever a card's row changes (a card plugged in, a
// check's percentage): the keyboard stays on the row it was on, and the list
// where the user scrolled it, rather than both going back to the start.
TEST_F(DrivePagesTest, ARedrawnCardListKeepsTheKeyboardOnItsRowAndTheListWhereItWasScrolled) {
    AppModel& m = startWithCards(6, 5);
    CardsBlock block(m, "W1");
    block.resize(600, 300);
    block.show();
    block.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&block));
    ASSERT_NE(block.scrollArea(), nullptr);
    const auto rows = [&] { return block.scrollArea()->widget()->findChildren<CardRowButton*>(); };
    ASSERT_EQ(rows().size(), 5);
    CardRowButton* fifth = rows()[4];
    ASSERT_TRUE(fifth->accessibleName().startsWith("FAKE Card 5: ")) << s(fifth->accessibleName());
    fifth->setFocus(Qt::TabFocusReason);
    block.scrollArea()->ensureWidgetVisible(fifth);
    const int scrolled = block.scrollArea()->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);

    plug("C6");
    ASSERT_TRUE(runUntil([&] { return rows().size() == 6; }));
    QCoreApplication::processEvents();
    auto* focused = qobject_cast<CardRowButton*>(QApplication::focusWidget());
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(focused->accessibleName().startsWith("FAKE Card 5: ")) << s(focused->accessibleName());
    EXPECT_EQ(block.scrollArea()->verticalScrollBar()->value(), scrolled);
}

// The list changes while a card is being pressed (another card plugged in, a
// check's percentage): the press still opens the card once let go, by the
// pointer or by Space, as the window delivers them.
TEST_F(DrivePagesTest, APressOnACardRowOpensItWhenTheListChangesBeforeTheRelease) {
    AppModel& m = startWith({{"W1", "FAKE Work", DriveRole::working},
                             {"C1", "FAKE Card 1", DriveRole::card},
                             {"C2", "FAKE Card 2", DriveRole::card},
                             {"C3", "FAKE Card 3", DriveRole::card}});
    plug("W1");
    plug("C1");
    plug("C3");
    // As on the page: the list at the top, the rest of the page under it.
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    column->setContentsMargins(0, 0, 0, 0);
    auto* block = new CardsBlock(m, "W1", &host);
    column->addWidget(block);
    column->addStretch(1);
    host.resize(600, 400);
    host.show();
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    QWindow* window = host.windowHandle();
    const auto row = [&](const QString& id) -> CardRowButton* {
        for (CardRowButton* r : block->findChildren<CardRowButton*>())
            if (r->card() == id && r->isVisible()) return r;
        return nullptr;
    };

    ASSERT_NE(row("C1"), nullptr);
    const QPoint at = row("C1")->mapTo(&host, row("C1")->rect().center());
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    plug("C2");
    QCoreApplication::processEvents();
    ASSERT_EQ(host.childAt(at), row("C1"));
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
    EXPECT_EQ(m.selection(), QString("C1"));

    // The card plugged in later is reached by Tab where it is listed.
    m.setSelection(std::nullopt);
    row("C1")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), row("C2"));
    QTest::keyPress(window, Qt::Key_Space);
    unplug("C3");
    QCoreApplication::processEvents();
    QTest::keyRelease(window, Qt::Key_Space);
    EXPECT_EQ(m.selection(), QString("C2"));
}

// A card plugged in while the page shows: Tab reaches its row where it is
// listed, between the header's buttons and the browser, not after the browser.
TEST_F(DrivePagesTest, ACardPluggedInWhileThePageShowsIsReachedByTabWhereItIsListed) {
    AppModel& m = startWithCards(2, 0);
    giveTree("W1", workTree());
    DrivePages::install(m);
    MainView view(m);
    DrivePage* page = drivePageForKeys(m, view, "W1");
    ASSERT_NE(page, nullptr);
    plug("C2");
    plug("C1");
    QCoreApplication::processEvents();
    const auto rows = page->cards()->findChildren<CardRowButton*>();
    ASSERT_EQ(rows.size(), 2);

    auto* show = page->findChild<QAbstractButton*>("showInFileManager");
    ASSERT_NE(show, nullptr);
    show->setFocus(Qt::TabFocusReason);
    QStringList walk;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto* row = qobject_cast<CardRowButton*>(QApplication::focusWidget());
        walk << (row ? row->card() : QApplication::focusWidget()->objectName());
    }
    EXPECT_EQ(walk, (QStringList{"C1", "C2", "browseTable"}));
}

// With more cards than the list's 200 px show, the row the keyboard comes to
// from outside the list (Shift+Tab back from the browser, Tab on from the
// header's buttons) is scrolled into sight, not focused out of view.
TEST_F(DrivePagesTest, TheCardRowTheKeyboardComesToFromOutsideTheListIsInSight) {
    AppModel& m = startWithCards(6, 6);
    giveTree("W1", workTree());
    DrivePages::install(m);
    MainView view(m);
    DrivePage* page = drivePageForKeys(m, view, "W1");
    ASSERT_NE(page, nullptr);
    QScrollArea* scroll = page->cards()->scrollArea();
    ASSERT_NE(scroll, nullptr);
    const auto inSight = [&](QWidget* row) {
        const QRect at(row->mapTo(scroll->viewport(), QPoint(0, 0)), row->size());
        return scroll->viewport()->rect().contains(at);
    };
    const auto focusedRow = [] { return qobject_cast<CardRowButton*>(QApplication::focusWidget()); };

    page->browser()->table()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_NE(focusedRow(), nullptr) << s(QApplication::focusWidget()->objectName());
    EXPECT_EQ(s(focusedRow()->card()), "C6");
    EXPECT_TRUE(inSight(focusedRow())) << "Shift+Tab from the browser";

    auto* show = page->findChild<QAbstractButton*>("showInFileManager");
    ASSERT_NE(show, nullptr);
    show->setFocus(Qt::TabFocusReason);
    QTest::keyClick(show, Qt::Key_Tab);
    ASSERT_NE(focusedRow(), nullptr) << s(QApplication::focusWidget()->objectName());
    EXPECT_EQ(s(focusedRow()->card()), "C1");
    EXPECT_TRUE(inSight(focusedRow())) << "Tab from the header";
}

// The symbols of a card's row, of a drive's row in the which-drive question,
// of the role question and of a path's and a folder's bars (the card page's
// target line, the drive browser) are drawn in the appearance in force, also after
// the desktop turns dark and back while they show: a symbol tinted once when
// the row was made stays dark grey on the dark window. So does the grey disc
// of the banner of a drive not plugged in, the dividers and the status line.
TEST_F(DrivePagesTest, SymbolsFollowTheAppearance) {
    AppModel& m = startWith({});
    QPalette light(QColor(236, 236, 236));
    light.setColor(QPalette::WindowText, Qt::black);
    light.setColor(QPalette::Highlight, QColor(0, 64, 160));
    QPalette dark(QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(100, 180, 255));
    QWidget holder;
    holder.setPalette(light);
    auto* column = new QVBoxLayout(&holder);
    column->addWidget(new CardRowButton(CardOnPage{"C1", "FAKE Card", "FAKE Card", std::nullopt, {}}, &holder));
    column->addWidget(new TargetChoice("externaldrive", "FAKE Work", "", &holder));
    AppModel::PendingDrive pending;
    pending.id = "N1";
    pending.name = "FAKE New";
    pending.looksLikeCard = true;
    column->addWidget(new RolePrompt(m, pending, false, &holder));
    column->addWidget(new FolderBar("FAKE Work", "Clients/Acme", [] {}, [](const QString&) {}, &holder));
    column->addWidget(new PathBar(QString("Copy to"), "FAKE Work", QString("Clients/Acme"), "", "Open", [](const QString&) {}, &holder));
    auto* unplugged = new Banner(Banner::Tone::grey, "Not plugged in.", "", &holder);
    column->addWidget(unplugged);
    QFrame* line = divider(&holder);
    column->addWidget(line);
    auto* status = new StatusBar("3 folders", &holder);
    column->addWidget(status);
    holder.show();
    // The ink of a symbol: its most opaque pixel's colour.
    const auto ink = [](const QPixmap& symbol) {
        const QImage image = symbol.toImage().convertToFormat(QImage::Format_ARGB32);
        QColor most(Qt::transparent);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).alpha() > most.alpha()) most = image.pixelColor(x, y);
        return most;
    };
    for (const QPalette* palette : {&light, &dark, &light}) {
        holder.setPalette(*palette);
        QCoreApplication::processEvents();
        int symbols = 0;
        for (QLabel* l : holder.findChildren<QLabel*>()) {
            if (l->pixmap().isNull() || l->parentWidget() == unplugged) continue;
            ++symbols;
            const QColor drawn = ink(l->pixmap());
            EXPECT_EQ(drawn.lightness() > 127, palette == &dark)
                << s(l->parentWidget()->objectName()) << " " << s(drawn.name()) << (palette == &dark ? " in dark" : " in light");
        }
        EXPECT_EQ(symbols, 9) << "the card row's card and chevron, the drive row's drive and chevron, the role's card, the bars' chevrons";
        auto* back = holder.findChild<QToolButton*>("folderBack");
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(ink(back->icon().pixmap(QSize(12, 12))).lightness() > 127, palette == &dark)
            << "the folder bar's back button" << (palette == &dark ? " in dark" : " in light");
        // A crumb draws its symbol itself: the pixel of its symbol's square farthest from the window's colour.
        const QList<QAbstractButton*> crumbs = holder.findChildren<QAbstractButton*>("crumb");
        ASSERT_EQ(crumbs.size(), 6);
        for (QAbstractButton* crumb : crumbs) {
            const QImage drawn = crumb->grab(QRect(0, 0, 10, crumb->height())).toImage();
            const int window = palette->color(QPalette::Window).lightness();
            int farthest = window;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    if (std::abs(drawn.pixelColor(x, y).lightness() - window) > std::abs(farthest - window))
                        farthest = drawn.pixelColor(x, y).lightness();
            EXPECT_EQ(farthest > 127, palette == &dark) << s(crumb->text()) << (palette == &dark ? " in dark" : " in light");
        }
        // The "Not plugged in." banner's grey disc, read above its white mark.
        QLabel* disc = unplugged->findChild<QLabel*>();
        ASSERT_NE(disc, nullptr);
        const QImage discImage = disc->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        const QColor top = discImage.pixelColor(discImage.width() / 2, discImage.height() / 5);
        EXPECT_GT(top.alpha(), 0) << "the point is on the disc";
        EXPECT_EQ(top.lightness() > 127, palette == &dark)
            << "the banner's disc " << s(top.name()) << (palette == &dark ? " in dark" : " in light");
        // The page's dividers and the browser's status line.
        for (QWidget* w : std::initializer_list<QWidget*>{line, status}) {
            EXPECT_EQ(w->palette().color(QPalette::WindowText).lightness() > 127, palette == &dark)
                << s(w->objectName()) << (palette == &dark ? " in dark" : " in light");
        }
    }
}

// A card whose name is longer than the page is wide: its row gives way (the
// name ends in "…"), so the page fits the smallest window, not pushing it wider.
TEST_F(DrivePagesTest, ALongCardNameEndsInAnEllipsisAndThePageFitsTheSmallestWindow) {
    const QString card = "FAKE_CANON_EOS_R5_CARD_A_WEDDING_DAY_ONE_SECOND_SHOOTER_BACKUP_SLOT_TWO_2026";
    AppModel& m = startWith({{"W1", "FAKE Studio Working Drive", DriveRole::working}, {"C1", card, DriveRole::card}});
    plug("W1");
    plug("C1");
    DrivePages::install(m);
    MainView view(m);
    showPage(m, view, "W1");
    EXPECT_EQ(view.width(), 900);
    auto* name = view.findChild<LineLimitedLabel*>("cardRowName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), card);
    const QStringList shown = name->shownLines(name->contentsRect().width());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.front().endsWith(QChar(0x2026))) << s(shown.front());
    EXPECT_EQ(LayoutCheck::problems(view), QStringList());
}

// A card row names the working drive in its state (where its files are, what
// it was backed up on): under a drive with a long name the state gives way
// too, ending in "…" (read whole from its tip), so the page fits the smallest
// window rather than running off its edge.
TEST_F(DrivePagesTest, ACardRowsStateNamingALongDriveGivesWay) {
    const QString drive = "FAKE_STUDIO_WORKING_DRIVE_FOR_THE_WEDDING_SEASON_2026_SECOND_SHOOTER_ARCHIVE_COPY_ONE";
    AppModel& m = startWith({{"W1", drive, DriveRole::working}, {"C1", "FAKE Card", DriveRole::card}});
    plug("W1");
    plug("C1");
    giveTree("W1", workTree());
    DrivePages::install(m);
    CardStates::Card checked(drive);
    checked.r.card = "FAKE Card";
    checked.r.cardUUID = "C1";
    checked.r.targetUUID = "W1";
    checked.clip("A001.MOV", Status::green);
    struct Case {
        const char* what;
        Check1Result result;
    };
    for (const Case& c : {Case{"safe: the detail names it", checked.done()},
                          Case{"remembered: the title names it", CardStates::Card(checked).memory().done()}}) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(finished(m.openCard("C1").previewCheck(c.result)));
        MainView view(m);
        showPage(m, view, "W1");
        const std::vector<CardOnPage> cards = m.summary().cardsOnPage(record("W1"));
        ASSERT_EQ(cards.size(), 1u);
        ASSERT_TRUE(cards[0].row.title.contains(drive) || cards[0].row.detail.value_or("").contains(drive))
            << s(cards[0].row.title);
        auto* page = qobject_cast<DrivePage*>(view.page());
        ASSERT_NE(page, nullptr);
        EXPECT_LE(page->cards()->minimumSizeHint().width(), page->cards()->width());
        EXPECT_LE(view.minimumSizeHint().width(), 900);
        EXPECT_EQ(LayoutCheck::problems(*page->cards()), QStringList());
    }
}

// A drive whose name is longer than the page is wide: while its files load,
// with nothing on it, while Veskar gets to know it and unplugged, every line naming it gives way (wraps, then
// ends in "…"), so the page never asks for more than the smallest window.
TEST_F(DrivePagesTest, ALongDriveNameKeepsThePageInsideTheWindow) {
    const QString drive = "FAKE_STUDIO_WORKING_DRIVE_FOR_THE_WEDDING_SEASON_2026_SECOND_SHOOTER_ARCHIVE_COPY_ONE";
    AppModel& m = startWith({{"W1", drive, DriveRole::working}});
    DrivePages::install(m);
    MainView view(m);
    {
        // Its tree held back on the pool, so the page stays loading.
        const PoolTaken building(m.pool(AppModel::Pool::userInitiated));
        showPage(m, view, "W1");
        auto* loading = view.findChild<QLabel*>("loadingText");
        ASSERT_NE(loading, nullptr);
        ASSERT_TRUE(runUntil([&] { return loading->isVisible(); }));
        EXPECT_EQ(s(loading->text()), s("Loading " + drive + "\u2026"));
        EXPECT_LE(view.minimumSizeHint().width(), 900) << "while its files load";
        EXPECT_EQ(LayoutCheck::problems(view), QStringList());
    }
    ASSERT_TRUE(finished(m.idle()));

    // Read, with nothing on it: the line naming it wraps, then ends in "…"
    // (whole in its tip), even where the name has no space to break at.
    plug("W1");
    giveTree("W1", {});
    Placeholder* empty = nullptr;
    ASSERT_TRUE(runUntil([&] {
        empty = view.page()->findChild<Placeholder*>();
        return empty && empty->isVisible();
    }));
    EXPECT_EQ(s(empty->text()), s("Nothing on " + drive + " yet."));
    EXPECT_LE(view.page()->minimumSizeHint().width(), view.page()->width()) << "with nothing on it";
    EXPECT_LE(view.minimumSizeHint().width(), 900) << "with nothing on it";
    EXPECT_EQ(LayoutCheck::problems(view), QStringList());

    giveTree("W1", workTree(), 2000);
    m.openDrive("W1").showProgress(DriveSession::Job::knowing, AppModel::KnowProgress{3, 10});
    m.standInChanged(AppModel::Field::gettingToKnow);
    auto* progress = view.findChild<QLabel*>("headerSubdetail");
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(progress->text().contains("Getting to know " + drive)) << s(progress->text());
    EXPECT_LE(view.minimumSizeHint().width(), 900) << "while Veskar gets to know it";

    // Unplugged: the banner's line, cut at its end, is given whole in its tip,
    // the day it was last connected with it.
    unplug("W1");
    Banner* banner = nullptr;
    ASSERT_TRUE(runUntil([&] {
        banner = view.page()->findChild<Banner*>("stateBanner");
        return banner && banner->isVisible();
    }));
    ASSERT_TRUE(banner->fittedText().endsWith(QChar(0x2026))) << s(banner->fittedText());
    EXPECT_TRUE(banner->shownText().contains(drive)) << s(banner->shownText());
    EXPECT_EQ(banner->findChild<QWidget*>("bannerText")->toolTip(), Look::plainTip(banner->shownText()));
    EXPECT_LE(view.minimumSizeHint().width(), 900) << "unplugged";
}

// ---- End to end ----

TEST_F(DrivePagesTest, AWorkingDriveWithACardBesideItPluggedThenUnplugged) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const auto write = [](const QString& path) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    };
    write(work.mountPoint() + "/Clients/Ann/2024-05-01 Shoot/A001.MOV");
    write(work.mountPoint() + "/Music/theme.wav");
    write(card.mountPoint() + "/DCIM/100CANON/IMG_0001.JPG");
    QString cardId, workId;
    {
        Catalog c(space.catalogPath());
        cardId = catalogueVolume(c, card.mountPoint(), DriveRole::card).uuid;
        workId = catalogueVolume(c, work.mountPoint(), DriveRole::working).uuid;
    }
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    DrivePages::install(m);
    MainView view(m);
    view.resize(1000, 700);
    view.show();
    m.setSelection(workId);
    QCoreApplication::processEvents();
    auto* page = qobject_cast<DrivePage*>(view.page());
    ASSERT_NE(page, nullptr);

    // How full it is, from the volume itself.
    const int64_t free = ReadOnlyFile::volumeInfo(work.mountPoint()).free.value_or(-1);
    EXPECT_EQ(DrivePages::freeSpace(m, *m.drive(workId)), free);
    bool headline = false;
    for (QLabel* l : page->header()->findChildren<QLabel*>()) headline = headline || l->text() == Summary::workingHeadline(free);
    EXPECT_TRUE(headline);

    // The browser lists the top folders once the model has built the tree.
    DriveBrowser* browser = page->browser();
    ASSERT_TRUE(runUntil([&] { return browser->rows()->rowCount() > 0; }));
    QStringList top;
    for (int r = 0; r < browser->rows()->rowCount(); ++r) top << browser->rows()->index(r, 0).data().toString();
    EXPECT_EQ(top, (QStringList{"Clients", "Music"}));
    QTreeView* t = browser->table();
    QCoreApplication::processEvents();
    doubleClick(t, browser->rows()->index(0, 0));
    ASSERT_TRUE(browsedFolder(m, workId));
    EXPECT_EQ(s(*browsedFolder(m, workId)), "Clients");
    EXPECT_EQ(s(browser->rows()->index(0, 0).data().toString()), "Ann");
    QTest::keyClick(t, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(browser->rows()->rowCount(), 2);

    // The card beside it is listed; a click opens its page.
    const auto rows = page->cards()->findChildren<CardRowButton*>();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0]->accessibleName().startsWith("FAKE-CARD: ")) << s(rows[0]->accessibleName());
    QTest::mouseClick(rows[0], Qt::LeftButton);
    EXPECT_EQ(m.selection(), cardId);
    EXPECT_EQ(view.shownPage().kind, MainView::PageChoice::Kind::card);

    // Unplugged: the page says so and the browser still lists the catalog.
    m.setSelection(workId);
    const QString point = work.mountPoint();
    ASSERT_TRUE(work.volume->unmount());
    emit events().unmounted(point);
    ASSERT_TRUE(runUntil([&] { return !mountedAt(m, workId); }));
    QCoreApplication::processEvents();
    page = qobject_cast<DrivePage*>(view.page());
    ASSERT_NE(page, nullptr);
    auto* banner = page->findChild<Banner*>("stateBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->shownText().startsWith("Not plugged in.")) << s(banner->shownText());
    ASSERT_TRUE(runUntil([&] { return page->browser()->rows()->rowCount() == 2; }));
    ASSERT_TRUE(finished(m.idle()));
}

}  // namespace
