// The card page's header over a real model and catalog (offscreen, clicked and
// typed at for real): its states, rings, titles and buttons, the copy's and the
// check's progress, focus through progress ticks, and reading whole at the
// default width and wider in both schemes.
#include "CardPageTest.h"

#include "VeskarCore/Files/WorkContext.h"
#include "VeskarUI/Kit/Look.h"

#include "Screenshots/LayoutCheck.h"
#include "Support/TextRecorder.h"

namespace {

// ---- The header ----

TEST_F(CardPageTest, HeaderStatesFollowTheirPrecedenceWithRingTitleDetailAndButtons) {
    AppModel& m = startWith();
    plug("W1");
    plug("C1");
    const Check1Result allGreen = result({file("A/1.MOV", Status::green), file("A/2.MOV", Status::green)});
    Check1Result remembered = allGreen;
    remembered.fromMemory = Date::fromReference(700000000);
    remembered.targetPluggedIn = false;
    Check1Result onlyOnComputer = allGreen;
    onlyOnComputer.onlyOnComputer = true;
    Check1Result checking = halfCopied();
    checking.files[0].checking = true;
    Check1Result waiting = halfCopied();
    waiting.waiting = Check1Result::Waiting::workingDrive;
    const Check1Result empty = result({});

    struct Case {
        const char* what;
        Check1Result r;
        std::optional<QString> busy;
        State state;
        QString title;
        QStringList pieces;
    };
    const Case cases[] = {
        {"safe, plugged in", allGreen, {}, State::safe, "Safe to format",
         {"secondary:Show in File Manager", "primary:Eject card"}},
        {"only on this computer", onlyOnComputer, {}, State::onlyOnComputer, Summary::cardHeadline(CardVerdicts::of(onlyOnComputer), onlyOnComputer),
         {"secondary:Show in File Manager", "secondary:Eject card"}},
        {"remembered and green", remembered, {}, State::remembered, Summary::cardHeadline(CardVerdicts::of(remembered), remembered),
         {"secondary:Show in File Manager"}},
        {"every red file being checked", checking, {}, State::checking, Summary::cardHeadline(CardVerdicts::of(checking), checking),
         {"secondary:Open both in File Manager"}},
        {"empty", empty, {}, State::empty, "No photos or videos", {}},
        {"to copy", halfCopied(), {}, State::toCopy, "1 file to copy",
         {"secondary:Choose folder…", "primary:New project…"}},
        {"busy beats the result", halfCopied(), QString("Reading FAKE Card…"), State::busy, "Updating…",
         {"spinner:spinner"}},
        {"waiting beats busy", waiting, QString("Reading FAKE Card…"), State::waiting, Summary::cardHeadline(CardVerdicts::of(waiting), waiting),
         {"primary:New project…"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pluggedSession(m, "C1").showBusy(c.busy);
        check(c.r);
        const CardHeader::Header h = header();
        EXPECT_EQ(CardHeader::stateName(h.state), CardHeader::stateName(c.state));
        EXPECT_EQ(h.content.title, c.title);
        EXPECT_EQ(pieceNames(h.pieces), c.pieces);
        EXPECT_FALSE(h.content.dot || h.content.subdetail || h.content.note);
    }
    pluggedSession(m, "C1").showBusy(std::nullopt);

    // Rings and details of the states that carry figures.
    check(halfCopied());
    auto h = header();
    ASSERT_TRUE(std::holds_alternative<HeaderRing::ToCopy>(h.content.ring));
    EXPECT_EQ(std::get<HeaderRing::ToCopy>(h.content.ring).remaining, 1);
    EXPECT_DOUBLE_EQ(std::get<HeaderRing::ToCopy>(h.content.ring).onDrive, 0.5);
    const QString detail = Summary::cardDetail(CardVerdicts::of(halfCopied()), halfCopied(), FolderTemplate::forDrive("W1", m.catalog()));
    EXPECT_EQ(h.content.detail, "Looks like a new project. " + detail);
    pluggedSession(m, "C1").showBusy(QString("Reading FAKE Card…"));
    EXPECT_EQ(header().content.detail, "Reading FAKE Card…");
    pluggedSession(m, "C1").showBusy(std::nullopt);
    check(waiting);
    h = header();
    ASSERT_TRUE(std::holds_alternative<HeaderRing::Waiting>(h.content.ring));
    EXPECT_FALSE(std::get<HeaderRing::Waiting>(h.content.ring).busy) << "waits for the drive, not for reading";
    EXPECT_EQ(h.content.detail, Summary::cardLines(waiting, 3).join('\n'));

    // A live green result is never "remembered"; the remembered one offers nothing once unplugged.
    Check1Result liveButUnplugged = allGreen;
    liveButUnplugged.targetPluggedIn = false;
    check(liveButUnplugged);
    EXPECT_NE(header().state, State::remembered);
    check(remembered);
    unplug("C1");
    EXPECT_TRUE(header().pieces.empty());
    check(allGreen);
    EXPECT_TRUE(header().pieces.empty()) << "a safe card that is gone offers no eject";
    check(checking);
    ASSERT_EQ(header().pieces.size(), 1u);
    EXPECT_FALSE(header().pieces[0].enabled) << "side by side needs the card plugged in";
}

TEST_F(CardPageTest, CopyingCountsFilesFromTheFirstStartedAndFillsFromTheSafeShare) {
    AppModel& m = startWith();
    plug("W1");
    plug("C1");
    // Three red clips of four: a quarter is safe before the copy.
    check(result({file("A/1.MOV", Status::red), file("A/2.MOV", Status::red), file("A/3.MOV", Status::red),
                  file("A/4.MOV", Status::green)}));
    struct Case {
        int file;
        int64_t done;
        std::optional<double> left;
        std::optional<QString> waitingFor;
        QString title;
        int64_t remaining;
        double onDrive;
    };
    const Case cases[] = {
        {0, 0, {}, {}, "Getting ready to copy…", 3, 0.25},
        {0, 0, {}, QString("FAKE Other"), "Waiting for the copy to FAKE Other to finish…", 3, 0.25},
        {1, 500, 90, {}, "Copying 1 of 3", 3, 0.25 + 0.75 * 0.25},
        {2, 1000, {}, {}, "Copying 2 of 3", 2, 0.25 + 0.75 * 0.5},
        {3, 2000, {}, {}, "Copying 3 of 3", 1, 1.0},
        {5, 2000, {}, {}, "Copying 5 of 3", 0, 1.0},  // never below none left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        if (c.waitingFor) m.openCard("C1").setCopyWaiting(*c.waitingFor);
        else dropCardValue(m, "C1", &CardSession::dropCopyWaiting);
        dropCardValue(m, "C1", &CardSession::dropCopyClock);
        m.openCard("C1").previewCopyProgress(VerifiedCopy::Progress{c.file, 3, "A/1.MOV", c.done, 2000}, c.left);
        const CardHeader::Header h = header();
        EXPECT_EQ(h.state, State::copying);
        EXPECT_EQ(h.content.title, c.title);
        const auto ring = std::get<HeaderRing::ToCopy>(h.content.ring);
        EXPECT_EQ(ring.remaining, c.remaining);
        EXPECT_NEAR(ring.onDrive, c.onDrive, 1e-9);
        QString detail = ByteCount::fileStyle(c.done) + " of " + ByteCount::fileStyle(2000);
        if (c.left) detail += " · " + Summary::left(*m.card("C1")->copyTimeLeft());
        EXPECT_EQ(h.content.detail, detail + " · each file checked against the card");
        EXPECT_EQ(pieceNames(h.pieces),
                  QStringList({"progress:progress", "secondary:Open both in File Manager", "secondary:Stop"}));
        EXPECT_EQ(h.pieces[1].tip, "") << "no key named while the program does not hold it";
    }
    m.globalKeys().setHold(GlobalKeys::Key::openBoth, GlobalKeys::Hold::held);
    EXPECT_EQ(header().pieces[1].tip, "Ctrl+Alt+O from any app");
    const WorkContext work;
    m.openCard("C1").setCopyWork(work);
    header().pieces[2].act();
    EXPECT_TRUE(work.stopRequested()) << "Stop stops the card's copy";
}

// A copy of some of the clips still to copy (those of a folder chosen, the
// others left over) fills the ring only by the clips it copies: the ring never
// closes green with clips left on the card alone, nor falls back once the copy ends.
TEST_F(CardPageTest, APartCopyFillsTheRingOnlyByTheClipsItCopies) {
    AppModel& m = startWith();
    plug("W1");
    plug("C1");
    check(result({file("A/1.MOV", Status::red), file("A/2.MOV", Status::red), file("B/3.MOV", Status::red),
                  file("A/4.MOV", Status::green)}));
    const struct {
        int64_t done;
        double onDrive;
    } cases[] = {{0, 0.25}, {500, 0.25 + 0.25 * 0.5}, {1000, 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.done);
        m.openCard("C1").previewCopyProgress(VerifiedCopy::Progress{1, 1, "A/1.MOV", c.done, 1000}, std::nullopt);
        const auto ring = std::get<HeaderRing::ToCopy>(header().content.ring);
        EXPECT_EQ(ring.remaining, 3);
        EXPECT_NEAR(ring.onDrive, c.onDrive, 1e-9);
    }
}

// Clips copied with their XML companions (a Sony or Canon card): the copy's
// files outnumber the clips, and the ring counts and fills by the clips alone.
// Copying two of four red clips with their XMLs, the ring never reads none left
// nor closes green while clips are on the card alone.
TEST_F(CardPageTest, ClipsCopiedWithTheirXMLCountAndFillTheRingByTheClipsAlone) {
    AppModel& m = startWith();
    plug("W1");
    plug("C1");
    check(result({file("A/1.MP4", Status::red), file("A/2.MP4", Status::red), file("B/3.MP4", Status::red),
                  file("B/4.MP4", Status::red)}));
    VerifiedCopy::Plan plan;
    for (const QString& clip : {QString("A/1.MP4"), QString("A/2.MP4")}) {
        VerifiedCopy::Item item;
        item.source = clip;
        item.size = 1000;
        plan.items.push_back(item);
        VerifiedCopy::Item xml;
        xml.source = QString(clip).replace(".MP4", "M01.XML");
        xml.xmlFor = clip;
        plan.items.push_back(xml);
    }
    setCopyPlan(m, "C1", plan);
    const struct {
        int file;
        int64_t done;
        int64_t remaining;
        double onDrive;
    } cases[] = {
        {1, 0, 4, 0.0},          // the first clip
        {2, 1000, 3, 0.25},      // its XML: the first clip is over
        {3, 1000, 3, 0.25},      // the second clip
        {4, 2000, 2, 0.5},       // its XML: two clips on the drive, two on the card alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        m.openCard("C1").previewCopyProgress(VerifiedCopy::Progress{c.file, 4, "A/1.MP4", c.done, 2000}, std::nullopt);
        const auto ring = std::get<HeaderRing::ToCopy>(header().content.ring);
        EXPECT_EQ(ring.remaining, c.remaining);
        EXPECT_NEAR(ring.onDrive, c.onDrive, 1e-9);
    }
}

TEST_F(CardPageTest, CheckingShowsItsProgressBeforeTheCardDetail) {
    AppModel& m = startWith();
    plug("W1");
    plug("C1");
    Check1Result r = halfCopied();
    r.files[0].checking = true;
    check(r);
    m.openCard("C1").setReading({1, 4});
    m.openCard("C1").setReadingBytes({300, 1200, m.now()});
    const CardHeader::Header h = header();
    EXPECT_EQ(h.content.detail, "Checked " + Summary::checkingProgress(1, 4, 300, 1200, m.now(), m.now()) + ". " +
                                    Summary::cardDetail(CardVerdicts::of(r), r, FolderTemplate::forDrive("W1", m.catalog())));
    ASSERT_EQ(h.pieces.size(), 2u);
    EXPECT_EQ(h.pieces[0].kind, K::progress);
    EXPECT_DOUBLE_EQ(h.pieces[0].value, 0.25) << "bytes, when known";
    dropCardValue(m, "C1", &CardSession::dropReadingBytes);
    EXPECT_DOUBLE_EQ(header().pieces[0].value, 0.25) << "else files";
}

// A copy's tick on one card redraws that card's page alone, as its session
// tells it: the other card's page is not worked out again, so a change of its
// own that nothing announced stays unseen there until its session tells it.
// The second page is made before its card has a session, and listens to the
// one made for it.
TEST_F(CardPageTest, OneCardsCopyProgressRedrawsOnlyThatCardsPage) {
    AppModel& m = startWithTwoCards();
    CardView one(m, card());
    CardView two(m, *m.drive(QString("C2")));
    ASSERT_EQ(m.card("C2"), nullptr);
    ASSERT_TRUE(finished(m.openCard("C2").previewCheck(secondCardsCheck())));
    const auto bar = [](const CardView& page) {
        const auto* progress = page.findChild<QProgressBar*>("progress");
        return progress ? progress->value() : -1;
    };
    const auto tick = [&](const QString& id, int64_t done) {
        m.openCard(id).previewCopyProgress(VerifiedCopy::Progress{1, 1, "A/1.MOV", done, 1000});
        QApplication::processEvents();
    };
    tick("C1", 100);
    tick("C2", 100);
    ASSERT_EQ(bar(one), 100);
    ASSERT_EQ(bar(two), 100);

    m.openCard("C2").setCopying(VerifiedCopy::Progress{1, 1, "A/1.MOV", 600, 1000});
    for (const int64_t done : {300, 500}) {
        tick("C1", done);
        EXPECT_EQ(bar(one), int(done));
        EXPECT_EQ(bar(two), 100) << "the other card's page was worked out again";
    }
    tick("C2", 700);
    EXPECT_EQ(bar(two), 700);
    EXPECT_EQ(bar(one), 500);
    m.openCard("C1").previewCopyProgress(std::nullopt);
    m.openCard("C2").previewCopyProgress(std::nullopt);
}

// The open page's "Open both" names Ctrl+Alt+O only while the program holds
// it, following each change of the hold; the focused button stays.
TEST_F(CardPageTest, OpenBothTipFollowsTheKeysHold) {
    AppModel& m = startWith();
    plug("W1");
    plug("C1");
    check(halfCopied());
    m.openCard("C1").previewCopyProgress(VerifiedCopy::Progress{1, 1, "A/1.MOV", 0, 1000});
    CardView page(m, card());
    page.resize(900, 600);
    page.show();
    QApplication::processEvents();
    KitButton* open = button(&page, "openBoth");
    ASSERT_NE(open, nullptr);
    open->setFocus();
    EXPECT_EQ(open->toolTip(), "");
    m.globalKeys().setHold(GlobalKeys::Key::openBoth, GlobalKeys::Hold::held);
    EXPECT_EQ(button(&page, "openBoth"), open);
    EXPECT_EQ(open->toolTip(), Look::plainTip("Ctrl+Alt+O from any app"));
    EXPECT_TRUE(open->hasFocus());
    m.globalKeys().setHold(GlobalKeys::Key::openBoth, GlobalKeys::Hold::otherProgram);
    EXPECT_EQ(open->toolTip(), "");
    m.openCard("C1").previewCopyProgress(std::nullopt);
}

// The widget keeps what did not change: the focused button survives a copy's
// ticks; Return presses the primary button, and only that.
TEST_F(CardPageTest, FocusSurvivesProgressTicksAndReturnPressesThePrimaryButton) {
    AppModel& m = startWith();
    plug("W1");
    plug("C1");
    check(halfCopied());
    CardView page(m, card());
    page.resize(900, 600);
    page.show();
    EXPECT_EQ(page.header()->defaultButton(), button(&page, "newProject"));
    press(&page);
    EXPECT_EQ(m.shootForms().newShootFor(), std::optional<QString>("C1")) << "Return starts a new project";
    m.shootForms().closeShootForms();

    m.openCard("C1").previewCopyProgress(VerifiedCopy::Progress{1, 1, "A/1.MOV", 0, 1000});
    QApplication::processEvents();
    KitButton* stop = button(&page, "stop");
    ASSERT_NE(stop, nullptr);
    stop->setFocus();
    for (int64_t done : {100, 400, 900}) {
        m.openCard("C1").previewCopyProgress(VerifiedCopy::Progress{1, 1, "A/1.MOV", done, 1000});
        QApplication::processEvents();
        EXPECT_EQ(button(&page, "stop"), stop);
        EXPECT_TRUE(stop->hasFocus());
        EXPECT_EQ(page.findChild<QProgressBar*>("progress")->value(), int(done));
    }
    EXPECT_EQ(page.header()->defaultButton(), nullptr) << "a copy's row has no primary button";
    const WorkContext work;
    m.openCard("C1").setCopyWork(work);
    QTest::mouseClick(stop, Qt::LeftButton);
    EXPECT_TRUE(work.stopRequested());
    m.openCard("C1").previewCopyProgress(std::nullopt);

    // Only on this computer: the eject is there but Return does not press it.
    Check1Result computer = result({file("A/1.MOV", Status::green)});
    computer.onlyOnComputer = true;
    check(computer);
    QApplication::processEvents();
    ASSERT_NE(button(&page, "eject"), nullptr);
    EXPECT_EQ(page.header()->defaultButton(), nullptr);
    check(result({file("A/1.MOV", Status::green)}));
    QApplication::processEvents();
    EXPECT_EQ(page.header()->defaultButton(), button(&page, "eject"));
}

namespace {

QPalette schemePalette(bool dark) {
    QPalette p = QApplication::palette();
    const QColor window = dark ? QColor(30, 30, 30) : QColor(236, 236, 236);
    const QColor ink = dark ? QColor(235, 235, 235) : QColor(20, 20, 20);
    for (const auto role : {QPalette::Window, QPalette::Button}) p.setColor(role, window);
    p.setColor(QPalette::Base, dark ? QColor(24, 24, 24) : Qt::white);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) p.setColor(role, ink);
    return p;
}

// The rectangle of `w` in `in`'s coordinates.
QRect rectIn(const QWidget* w, const QWidget* in) { return {w->mapTo(in, QPoint(0, 0)), w->size()}; }

}  // namespace

// In the main window at its default width and wider, in both schemes, with long
// drive, client and project names: the title and the copy button read whole and
// clear of each other inside the header; the detail keeps at most two lines.
TEST_F(CardPageTest, HeaderReadsWholeAtTheDefaultWidthAndWider) {
    AppModel& m = startWith();
    const VerifiedCopy::Plan plan = showLongPlan("FAKE Studio Archive Drive 2024");

    const QPalette before = QApplication::palette();
    for (const bool dark : {false, true}) {
        QApplication::setPalette(schemePalette(dark));
        for (const int width : {1100, 1600}) {
            SCOPED_TRACE(std::to_string(width) + (dark ? " dark" : " light"));
            MainView view(m);
            view.resize(width, 700);
            view.show();
            QApplication::processEvents();
            auto* page = qobject_cast<CardView*>(view.page());
            ASSERT_NE(page, nullptr);
            StatusHeader* header = page->header()->statusHeader();
            KitButton* copy = button(page, "copy");
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->text(), Summary::copyButton(plan));
            EXPECT_EQ(page->header()->defaultButton(), copy);
            const QRect copyAt = rectIn(copy, header);
            // Whole, on one line or more, and no wider than the window was made.
            EXPECT_EQ(view.width(), width) << "the copy button widens the window";
            EXPECT_EQ(copy->shownTitle(), Summary::copyButton(plan)) << "the copy button is cut";
            if (copy->width() < copy->sizeHint().width()) {
                EXPECT_GE(copy->height(), copy->heightForWidth(copy->width())) << "the copy button's lines are cut";
            }
            EXPECT_TRUE(header->rect().contains(copyAt)) << "the copy button leaves the header";

            auto* title = header->findChild<QLabel*>("headerTitle");
            const QRect needed = title->fontMetrics().boundingRect(QRect(0, 0, title->width(), 1000), Qt::TextWordWrap,
                                                                   title->text());
            EXPECT_LE(needed.width(), title->width()) << title->text().toStdString();
            EXPECT_LE(needed.height(), title->height()) << title->text().toStdString();
            const QRect titleAt = rectIn(title, header);
            EXPECT_TRUE(header->rect().contains(titleAt));
            for (QWidget* piece : header->findChildren<QWidget*>()) {
                if (qobject_cast<KitButton*>(piece) && piece->isVisible()) {
                    EXPECT_FALSE(rectIn(piece, header).intersects(titleAt)) << "a button over the title";
                }
            }
            auto* detail = header->findChild<LineLimitedLabel*>("headerDetail");
            ASSERT_NE(detail, nullptr);
            EXPECT_LE(detail->shownLines(detail->contentsRect().width()).size(), 2);
            EXPECT_GE(detail->width(), StatusHeader::minimumTextWidth / 2) << "the detail is squeezed";
        }
    }
    QApplication::setPalette(before);
}

}  // namespace

namespace {

// Presses Tab until the keyboard's focus is on `w`; false when it never gets there.
bool tabTo(QWidget* w) {
    for (int i = 0; i < 40 && QApplication::focusWidget() != w; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return QApplication::focusWidget() == w;
}

}  // namespace

// In the smallest window (900 × 540), a safe card on a working drive of a long
// name: the header's title and its detail, wrapped beside the buttons, read
// whole, nothing cut at the header's foot.
TEST_F(CardPageTest, ASafeCardsHeaderReadsWholeInTheSmallestWindow) {
    AppModel& m = startWith();
    const QString working = "FAKE Studio Working Drive Samsung T9 4TB";
    for (DriveRecord& d : StandInDrives::records(m)) {
        if (d.uuid == "W1") d.name = working;
    }
    m.standInChanged(AppModel::Field::drives);
    plug("W1");
    plug("C1");
    Check1Result r = result({file("A/1.MOV", Status::green), file("A/2.MOV", Status::green)});
    for (Check1Result::File& f : r.files) f.matches = {"2024/Client work/Acme/Launch/" + f.path.section(u'/', -1)};
    r.target = working;
    r.workingNames = {working};
    check(r);
    const std::unique_ptr<MainView> window = windowOnCard();
    MainView& view = *window;
    auto* page = qobject_cast<CardView*>(view.page());
    ASSERT_NE(page, nullptr);
    StatusHeader* header = page->header()->statusHeader();
    runUntil([&] { return LayoutCheck::problems(*header).isEmpty(); }, 2000);
    EXPECT_EQ(LayoutCheck::problems(*header), QStringList());
    auto* detail = header->findChild<LineLimitedLabel*>("headerDetail");
    ASSERT_NE(detail, nullptr);
    ASSERT_EQ(detail->shownLines(detail->contentsRect().width()).size(), 2) << "the detail wraps beside the buttons";
    EXPECT_GE(detail->height(), detail->heightForWidth(detail->width())) << "the detail's second line is cut";
    EXPECT_LE(rectIn(detail, header).bottom(), header->height()) << "the detail runs past the header";
}

// In the smallest window (900 × 540), a copy button whose title names a long
// project and a long drive keeps the window at its width: the title goes on
// to further lines inside the button, each drawn inside it, and reads whole.
TEST_F(CardPageTest, ALongCopyTitleWrapsInTheSmallestWindow) {
    AppModel& m = startWith();
    const VerifiedCopy::Plan plan = showLongPlan("FAKE Studio Working Drive Samsung T9 4TB");
    MainView view(m);
    view.resize(900, 540);
    view.show();
    auto* page = qobject_cast<CardView*>(view.page());
    ASSERT_NE(page, nullptr);
    KitButton* copy = button(page, "copy");
    ASSERT_NE(copy, nullptr);
    ASSERT_GT(copy->sizeHint().width(), 900 - 200) << "the title is longer than the page is wide";
    StatusHeader* header = page->header()->statusHeader();
    runUntil([&] { return LayoutCheck::problems(*header).isEmpty(); }, 2000);
    EXPECT_EQ(view.width(), 900) << "the copy button widens the window";
    EXPECT_EQ(LayoutCheck::problems(*header), QStringList());
    EXPECT_TRUE(header->rect().contains(rectIn(copy, header))) << "the copy button leaves the header";

    TextRecorder drawn(copy);
    copy->render(&drawn);
    QStringList lines;
    for (const TextRecorder::Run& run : drawn.runs) {
        lines << run.text.trimmed();
        EXPECT_GE(run.at.x(), 0) << run.text.toStdString();
        EXPECT_LE(run.at.x() + run.width, copy->width() + 0.5) << run.text.toStdString();
        EXPECT_LE(run.at.y(), copy->height()) << run.text.toStdString();
    }
    EXPECT_GE(lines.size(), 2) << "the title on one line";
    EXPECT_EQ(lines.join(' '), Summary::copyButton(plan)) << "the title does not read whole";
}

// In the main window, Return presses the primary button of a card's header
// only while the keyboard is on no other control: a button tabbed to is
// pressed itself, and a folding heading of the sidebar folds.
TEST_F(CardPageTest, ReturnOnAnotherControlOfTheWindowLeavesTheCardAlone) {
    AppModel& m = startWith(2);
    plug("W1");
    plug("C1");
    CardPage::install(m);
    std::vector<QUrl> opened;
    m.hooks().desktop.openInFileManager = [&](const QUrl& folder) { opened.push_back(folder); };
    check(result({file("A/1.MOV", Status::green)}));
    m.setSelection(QString("C1"));
    MainView view(m);
    ASSERT_TRUE(showActive(view, {1100, 680}));
    auto* page = qobject_cast<CardView*>(view.page());
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->header()->defaultButton(), button(page, "eject"));
    const auto stillIn = [&] { return m.driveList().isMounted(card()); };
    int ejects = 0;
    QObject::connect(button(page, "eject"), &QAbstractButton::clicked, [&] { ++ejects; });

    // The sidebar's "Working drives" heading, reached by the keyboard: Return folds it.
    SidebarList* list = view.findChild<SidebarList*>();
    list->setFocus();
    ASSERT_TRUE(tabTo(list));
    list->setCurrentIndex(list->items().heading("working"));
    const bool open = m.sidebar().sectionOpen("working");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(m.sidebar().sectionOpen("working"), !open);
    EXPECT_EQ(ejects, 0);

    // The header's "Show in File Manager", tabbed to: Return shows the card.
    ASSERT_TRUE(tabTo(button(page, "show")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(ejects, 0);

    // Back on the page itself, Return is the header's primary button again.
    page->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(ejects, 1);
    EXPECT_TRUE(runUntil([&] { return !stillIn(); }));
}
