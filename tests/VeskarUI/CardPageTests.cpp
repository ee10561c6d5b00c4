// The card page over a real model and catalog (offscreen, clicked and typed at
// for real): the header's states and buttons, where the files go, the picker,
// the question and the other-folder menu, the page's fallbacks and notes, the
// target line; and a whole copy on real volumes.
#include "Application.h"
#include "CardFixture.h"

#include "Common/ByteCount.h"
#include "Common/StatusWords.h"
#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarCore/Status/CardStatus.h"
#include "VeskarModel/Messages.h"
#include "VeskarModel/Popover.h"
#include "VeskarUI/CardPage/CardView.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "VeskarUI/Kit/Notes.h"
#include "VeskarUI/Kit/Shapes.h"
#include "VeskarUI/Kit/Texts.h"
#include "VeskarUI/MainWindow/MainView.h"
#include "VeskarUI/MainWindow/Sidebar.h"

#include <QLabel>
#include <QProcess>
#include <QMenu>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>

namespace {

using CardHeader::State;
using K = CardTargets::Piece::Kind;

QStringList pieceNames(const std::vector<CardTargets::Piece>& pieces) {
    QStringList out;
    for (const CardTargets::Piece& p : pieces) {
        QString kind;
        switch (p.kind) {
        case K::caption: kind = "caption"; break;
        case K::primary: kind = "primary"; break;
        case K::secondary: kind = "secondary"; break;
        case K::otherFolders: kind = p.setsAside ? "menu(setsAside)" : "menu"; break;
        case K::progress: kind = "progress"; break;
        case K::spinner: kind = "spinner"; break;
        }
        out << kind + ":" + (p.kind == K::otherFolders || p.kind == K::progress || p.kind == K::spinner ? p.name : p.text);
    }
    return out;
}

Check1Result::File file(const QString& path, Status status, const QString& day = "2024-05-03") {
    Check1Result::File f;
    f.path = path;
    f.size = 1000;
    f.camera = "FX3";
    f.day = day;
    f.kind = MediaKind::video;
    f.capture = Date::fromQDateTime(QDateTime(QDate::fromString(day, "yyyy-MM-dd"), QTime(12, 0)));
    f.status = status;
    return f;
}

// A group of the files of one day, red when any of them is.
Check1Result::Group group(const std::vector<Check1Result::File>& files, std::optional<QString> suggest = std::nullopt,
                          std::optional<QString> why = std::nullopt) {
    Check1Result::Group g;
    g.camera = "FX3";
    g.day = files.front().day;
    g.kind = MediaKind::video;
    g.status = Status::green;
    for (const Check1Result::File& f : files) {
        g.files << f.path;
        ++g.total;
        if (f.status == Status::red) {
            ++g.red;
            g.status = Status::red;
        }
    }
    g.suggest = std::move(suggest);
    g.suggestWhy = std::move(why);
    return g;
}

Check1Result result(std::vector<Check1Result::File> files, std::vector<Check1Result::Group> groups = {}) {
    Check1Result r;
    r.card = "FAKE Card";
    r.cardUUID = "C1";
    r.target = "FAKE Work";
    r.targetUUID = "W1";
    r.targetPluggedIn = true;
    r.workingNames = {"FAKE Work"};
    r.files = std::move(files);
    if (groups.empty() && !r.files.empty()) groups.push_back(group(r.files));
    r.groups = std::move(groups);
    return r;
}

// One red clip and one green one on a day, with no suggestion.
Check1Result halfCopied() { return result({file("A/1.MOV", Status::red), file("A/2.MOV", Status::green)}); }

class CardPageTest : public ModelFixture {
protected:
    void SetUp() override { ensureApplication(); }
    void TearDown() override {
        ModelFixture::TearDown();
    }

    // The card C1 and working drives W1 (and more when asked), catalogued;
    // W1's layout saved and its base folder made unless `layout` is false.
    AppModel& startWith(int workingDrives = 1, bool layout = true) {
        {
            Catalog c(space.catalogPath());
            catalogueDrive(c, "C1", "FAKE Card", DriveRole::card, Date::fromQDateTime(QDateTime(QDate(2024, 5, 7), QTime(12, 0))));
            for (int i = 1; i <= workingDrives; ++i)
                catalogueDrive(c, QString("W%1").arg(i), i == 1 ? QString("FAKE Work") : QString("FAKE Work %1").arg(i),
                               DriveRole::working, Date::fromReference(700000000 + i));
            if (layout) FolderTemplate::presets().front().template_.save("W1", c);
        }
        AppModel& m = start();
        if (layout) {
            const FolderTemplate t = FolderTemplate::forDrive("W1", m.catalog());
            QDir().mkpath(mountOf("W1") + "/" + t.base(2024));
            QDir().mkpath(mountOf("W1") + "/" + t.base(QDate::currentDate().year()));
        }
        return m;
    }
    QString mountOf(const QString& id) const { return mounts.path() + "/" + id; }
    void plug(const QString& id) {
        QDir().mkpath(mountOf(id));
        StandInDrives::mounts(model())[id] = mountOf(id);
        model().standInChanged(AppModel::Field::mounts);
    }
    void unplug(const QString& id) {
        StandInDrives::mounts(model()).erase(id);
        model().standInChanged(AppModel::Field::mounts);
    }
    void check(const Check1Result& r) { ASSERT_TRUE(finished(model().openCard("C1").previewCheck(r))); }
    DriveRecord card() { return *model().drive(QString("C1")); }
    CardHeader::Header header() { return CardHeader::make(model(), card(), model().cards().values(&CardSession::check1).at("C1"), model().now()); }
    void setPlan(std::vector<VerifiedCopy::PlanProblem> problems = {}, int64_t free = 1'000'000'000) {
        VerifiedCopy::Plan plan;
        plan.target = {"FAKE Work", "W1", mountOf("W1")};
        VerifiedCopy::Item item;
        item.source = "A/1.MOV";
        item.name = "1.MOV";
        item.size = 1000;
        item.folder = "Clients/Acme/Launch";
        plan.items = {item};
        plan.bytes = 1000;
        plan.free = free;
        plan.problems = std::move(problems);
        model().openCard("C1").setCopyPlan(plan);
        cardSays(model(), "C1", CardPart::copyPlan);
    }
    static KitButton* button(QWidget* in, const char* name) { return in->findChild<KitButton*>(name); }
    static void press(QWidget* window) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_Return);
    }

    QTemporaryDir mounts;
};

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
        EXPECT_EQ(h.pieces[1].tip, "Ctrl+Alt+O from any app");
    }
    header().pieces[2].act();
    EXPECT_TRUE(m.stopFlags().shouldStop("C1")) << "Stop stops the card's copy";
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
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "C2", "FAKE Card 2", DriveRole::card, Date::fromReference(700000100));
    }
    AppModel& m = startWith();
    plug("W1");
    plug("C1");
    plug("C2");
    check(halfCopied());
    CardView one(m, card());
    CardView two(m, *m.drive(QString("C2")));
    ASSERT_EQ(m.card("C2"), nullptr);
    Check1Result second = halfCopied();
    second.card = "FAKE Card 2";
    second.cardUUID = "C2";
    ASSERT_TRUE(finished(m.openCard("C2").previewCheck(second)));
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
    QTest::mouseClick(stop, Qt::LeftButton);
    EXPECT_TRUE(m.stopFlags().shouldStop("C1"));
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
    plug("W1");
    plug("C1");
    const QString folder = "2026/Client work/Northwind Productions International/17.12.26 Wedding of Alexandra and Maximilian";
    Check1Result r = result({file("PRIVATE/M4ROOT/CLIP/C0001.MP4", Status::red), file("A/2.MOV", Status::green)});
    r.groups[0].suggest = folder;
    check(r);
    VerifiedCopy::Plan plan;
    plan.target = {"FAKE Studio Archive Drive 2024", "W1", mountOf("W1")};
    VerifiedCopy::Item item;
    item.source = "PRIVATE/M4ROOT/CLIP/C0001.MP4";
    item.name = "C0001.MP4";
    item.size = 1'260'000'000;
    item.folder = folder;
    plan.items = {item};
    plan.bytes = item.size;
    plan.free = 4'000'000'000'000;
    m.openCard("C1").setCopyPlan(plan);
    cardSays(m, "C1", CardPart::copyPlan);
    CardPage::install(m);
    m.setSelection(QString("C1"));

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
            EXPECT_GE(copy->width(), copy->sizeHint().width()) << "the copy button is cut";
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

// ---- The copy target block ----

TEST_F(CardPageTest, CopyTargetBlockCaseByCaseAndWhatEachButtonDoes) {
    AppModel& m = startWith(2);
    plug("W1");
    plug("C1");
    const FolderTemplate layout = FolderTemplate::forDrive("W1", m.catalog());
    const QString project = layout.base(2024) + "/Acme/2024-05-03 Launch";
    QDir().mkpath(mountOf("W1") + "/" + project);

    // Asking for the target: a caption and nothing to press.
    check(halfCopied());
    m.openCard("C1").setAskingTarget(true);
    cardSays(m, "C1", CardPart::askingTarget);
    EXPECT_EQ(pieceNames(header().pieces), QStringList{"caption:Pick a drive below"});
    clearCardValues(m, &CardSession::dropAskingTarget);

    // No suggestion, a project of that day: the menu and "Add to".
    m.openCard("C1").setSameDayShoots({AddToShoot::Shoot{"Acme", "Launch", project}});
    auto h = header();
    EXPECT_EQ(pieceNames(h.pieces), QStringList({"menu:otherFolders", "primary:Add to Launch…"}));
    EXPECT_EQ(h.content.detail.left(33), "Acme has a project that day: Laun");
    h.pieces[1].act();
    EXPECT_EQ(m.shootForms().addToShootFor(), std::optional<QString>("C1")) << "the add-to form opens";
    m.openCard("C1").setSameDayShoots({});

    // No suggestion: "Choose folder…" asks the folder question; "New project…" opens the form.
    std::optional<QString> asked;
    m.hooks().folderPicking.chooseFolder = [&](const QString&, const QString& button, const QString& message) {
        asked = button + "|" + message;
        return std::optional<QString>();
    };
    h = header();
    EXPECT_EQ(pieceNames(h.pieces), QStringList({"secondary:Choose folder…", "primary:New project…"}));
    h.pieces[0].act();
    ASSERT_TRUE(runUntil([&] { return asked.has_value(); })) << "the panel opens once its folder was looked at";
    EXPECT_EQ(asked, std::optional<QString>("Copy here|Where should FAKE Card's 1 files go on FAKE Work?"));
    h.pieces[1].act();
    EXPECT_EQ(m.shootForms().newShootFor(), std::optional<QString>("C1"));

    // A suggestion whose folders are missing: "Add … to …", off while the card is out.
    const QString missing = project + "/Video";
    Check1Result r = halfCopied();
    r.groups[0].suggest = missing;
    check(r);
    h = header();
    ASSERT_EQ(h.pieces.size(), 1u);
    const AppModel::AddFolders offer = *askCard(m.card("C1"), &CardSession::missingDestination, std::nullopt);
    EXPECT_EQ(h.pieces[0].text, "Add " + offer.missing.label() + " to " + offer.missing.shootName() + "…");
    EXPECT_EQ(h.content.detail.left(offer.missing.label().size() + 10), offer.missing.label() + " isn't in ");
    h.pieces[0].act();
    EXPECT_EQ(m.shootForms().addFolders(), std::optional<AppModel::AddFolders>(offer)) << "the add-folders sheet opens";
    m.shootForms().setAddFolders(std::nullopt);
    // The same as a guess from another group: the menu sets the guesses aside.
    r.groups[0].suggestWhy = Check1::sameProjectWhy + " A001";
    check(r);
    EXPECT_EQ(pieceNames(header().pieces)[0], "menu(setsAside):otherFolders");
    unplug("C1");
    EXPECT_FALSE(header().pieces.back().enabled);
    plug("C1");

    // A suggestion that is there, no plan yet: side by side.
    r = halfCopied();
    r.groups[0].suggest = project;
    check(r);
    EXPECT_EQ(pieceNames(header().pieces), QStringList{"primary:Open both in File Manager"});

    // With a plan: the copy button last but one, side by side with its hot-key tip.
    setPlan();
    h = header();
    const QString copyText = Summary::copyButton(*m.card("C1")->copyPlan());
    EXPECT_EQ(pieceNames(h.pieces), QStringList({"menu(setsAside):otherFolders", "primary:" + copyText,
                                                 "secondary:Open both in File Manager"}));
    EXPECT_EQ(h.pieces[2].tip, "Ctrl+Alt+O from any app");
    EXPECT_TRUE(h.pieces[1].enabled);
    unplug("C1");
    EXPECT_EQ(pieceNames(header().pieces), QStringList({"primary:" + copyText, "secondary:Open both in File Manager"}))
        << "no menu for an unplugged card with nothing homeless";
    EXPECT_FALSE(header().pieces[0].enabled);
    plug("C1");
    setPlan({VerifiedCopy::PlanProblem{std::nullopt, {}, "Not enough space on FAKE Work."}});
    h = header();
    EXPECT_FALSE(h.pieces[1].enabled) << "a plan with problems cannot be started";
    EXPECT_EQ(h.content.detail, "Not enough space on FAKE Work.");

    // Homeless files beside a plan: "New project…" in the secondary look.
    r = result({file("A/1.MOV", Status::red), file("B/1.MOV", Status::red, "2024-05-04")},
               {group({file("A/1.MOV", Status::red)}, project),
                group({file("B/1.MOV", Status::red, "2024-05-04")})});
    check(r);
    setPlan();
    EXPECT_EQ(pieceNames(header().pieces), QStringList({"secondary:New project…", "primary:" + copyText,
                                                        "secondary:Open both in File Manager"}));
    EXPECT_TRUE(header().content.detail.endsWith(u' ' + *Summary::leftOver(1))) << header().content.detail.toStdString();
}

TEST_F(CardPageTest, FolderSetUpComesFirstWhileTheDriveHasNoLayout) {
    AppModel& m = startWith(1, false);
    plug("W1");
    plug("C1");
    check(halfCopied());
    const CardHeader::Header h = header();
    EXPECT_EQ(pieceNames(h.pieces), QStringList{"primary:Set up FAKE Work's folders…"});
    h.pieces[0].act();
    ASSERT_TRUE(runUntil([&] { return m.setup().folderSetup().has_value(); })) << "the folder set-up opens for the drive";
}

TEST_F(CardPageTest, RememberedCardsOfferTheWaitingProjectOrThePlugIn) {
    AppModel& m = startWith();
    plug("W1");
    plug("C1");
    Check1Result r = halfCopied();
    r.fromMemory = Date::fromReference(700000000);
    r.groups[0].suggest = QString("Somewhere/Else");
    check(r);
    setWaitingShoot(m, "C1", AppModel::WaitingShoot{"Acme", "Launch", {}, "2024-05-03", {}, false});
    auto h = header();
    EXPECT_EQ(h.content.detail, Summary::cardDetail(CardVerdicts::of(r), r, FolderTemplate::forDrive("W1", m.catalog())))
        << "a remembered result shows the card detail alone";
    EXPECT_EQ(pieceNames(h.pieces), QStringList({"caption:New project Acme is ready for FAKE Work",
                                                 "secondary:Cancel new project"}));
    h.pieces[1].act();
    EXPECT_TRUE(m.cards().values(&CardSession::waitingShoot).empty()) << "the waiting project is cancelled";
    EXPECT_EQ(pieceNames(header().pieces), QStringList{"caption:Plug in FAKE Work to copy"});
    r.groups[0].suggest.reset();
    check(r);
    EXPECT_EQ(pieceNames(header().pieces), QStringList({"caption:Plug in FAKE Work to copy", "primary:New project…"}));
    unplug("C1");
    EXPECT_EQ(pieceNames(header().pieces), QStringList{"caption:Plug in FAKE Work to copy"});
}

// ---- The waiting header's new-project line ----

TEST(CardNewProjectLine, LabelsJoinClientAndNameOrDay) {
    struct Case {
        QString client, name, day, label;
    };
    const Case cases[] = {
        {"Acme", "Launch", "2024-05-03", "Acme › Launch"},
        {"Acme", "", "2024-05-03", "Acme › " + Texts::shortDayText("2024-05-03")},
        {"", "Launch", "2024-05-03", "Launch"},
        {"", "", "2024-05-03", Texts::shortDayText("2024-05-03")},
        {"Acme", "", "soon", "Acme › soon"},
    };
    for (const Case& c : cases) {
        const AppModel::WaitingShoot shoot{c.client, c.name, {}, c.day, {}, false};
        EXPECT_EQ(CardTargets::waitingLabel(shoot), c.label);
    }
    Check1Result r = result({file("A/1.MOV", Status::red)});
    r.waiting = Check1Result::Waiting::workingDrive;
    EXPECT_EQ(CardTargets::newProjectDetail({"Acme", "Launch", {}, "2024-05-03", {}, false}, r),
              "New project Acme › Launch is ready: it's made, and Copy offered, as soon as FAKE Work is plugged in. " +
                  Summary::cardLines(r, 3).join('\n'));
}

TEST_F(CardPageTest, NewProjectIsOfferedOnlyForAPluggedInCardWithFilesAndAKnownDrive) {
    AppModel& m = startWith();
    plug("C1");
    Check1Result r = halfCopied();
    r.waiting = Check1Result::Waiting::workingDrive;
    check(r);
    EXPECT_EQ(pieceNames(header().pieces), QStringList{"primary:New project…"});
    setWaitingShoot(m, "C1", AppModel::WaitingShoot{"Acme", "Launch", {}, "2024-05-03", {}, false});
    EXPECT_EQ(pieceNames(header().pieces), QStringList{"secondary:Cancel new project"});
    EXPECT_TRUE(header().content.detail.startsWith("New project Acme › Launch is ready"));
    setWaitingShoot(m, "C1", std::nullopt);
    r.waiting = Check1Result::Waiting::reading;
    check(r);
    EXPECT_TRUE(header().pieces.empty()) << "not while the card is read";
    r.waiting = Check1Result::Waiting::workingDrive;
    Check1Result none = result({});
    none.waiting = Check1Result::Waiting::workingDrive;
    check(none);
    EXPECT_TRUE(header().pieces.empty()) << "not for an empty card";
    check(r);
    unplug("C1");
    EXPECT_TRUE(header().pieces.empty()) << "not for an unplugged card";
}

TEST_F(CardPageTest, NoNewProjectWithoutAnyWorkingDrive) {
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "C1", "FAKE Card", DriveRole::card);
    }
    start();
    plug("C1");
    Check1Result r = halfCopied();
    r.waiting = Check1Result::Waiting::noWorkingDrive;
    r.target.clear();
    r.targetUUID.clear();
    check(r);
    EXPECT_TRUE(header().pieces.empty());
    // The target line says so, and clicking it does nothing.
    const auto line = CardPage::targetLine(model(), "C1", r, r.groups[0]);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->label, "Copy to");
    EXPECT_EQ(line->drive, "a working drive");
    EXPECT_EQ(line->emptyText, "Plug in a working drive to check this card.");
    EXPECT_TRUE(line->driveId.isEmpty());
    EXPECT_FALSE(line->path);
}

// ---- Picker, question, room elsewhere, other folders ----

TEST_F(CardPageTest, PickerShowsWithTwoWorkingDrivesAndRetargetsTheCard) {
    AppModel& m = startWith(3);
    plug("C1");
    plug("W1");
    check(halfCopied());
    CopyTargetPicker picker(m, QString("C1"));
    EXPECT_FALSE(picker.isVisibleTo(nullptr) && picker.findChild<QToolButton*>("targetMenu"))
        << "one working drive: nothing to pick";
    EXPECT_EQ(picker.findChild<QToolButton*>("targetMenu"), nullptr);
    plug("W2");
    QApplication::processEvents();
    auto* menu = picker.findChild<QToolButton*>("targetMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->text(), m.target(QString("C1"))->name);
    QStringList entries;
    for (QAction* a : menu->menu()->actions()) entries << a->text() + (a->icon().isNull() ? "" : " ✓");
    const QString current = m.target(QString("C1"))->uuid;
    EXPECT_EQ(entries, QStringList({current == "W1" ? "FAKE Work ✓" : "FAKE Work",
                                    current == "W2" ? "FAKE Work 2 ✓" : "FAKE Work 2"}));
    for (QAction* a : menu->menu()->actions()) {
        if (a->objectName() == "W2") a->trigger();
    }
    EXPECT_EQ(m.target(QString("C1"))->uuid, "W2");
    if (const auto why = askCard(m.card("C1"), &CardSession::targetBecause)) {
        QApplication::processEvents();
        ASSERT_NE(picker.findChild<QLabel*>("targetReason"), nullptr);
        EXPECT_EQ(picker.findChild<QLabel*>("targetReason")->text(), Summary::upperFirst(*why));
    }
    EXPECT_EQ(CardTargets::pickerReason(m, std::nullopt), std::nullopt) << "no card, no reason";
}

TEST_F(CardPageTest, QuestionCountsTheDrivesAndEachAnswerPicksOne) {
    AppModel& m = startWith(3);
    plug("C1");
    plug("W1");
    plug("W2");
    check(halfCopied());
    EXPECT_TRUE(CardTargets::questionText(2).startsWith("Both working drives are plugged in"));
    EXPECT_TRUE(CardTargets::questionText(3).startsWith("All 3 working drives are plugged in"));
    plug("W3");
    const int64_t forbidden = CatalogThreadGuard::forbiddenUses();
    std::optional<CatalogThreadGuard::Forbid> noCatalog;
    noCatalog.emplace();
    TargetQuestion question(m, "C1");
    noCatalog.reset();
    EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), forbidden) << "the question read the catalog on the GUI thread";
    EXPECT_TRUE(question.findChild<QLabel*>("questionText")->text().startsWith("All 3 "));
    auto* third = question.findChild<TargetChoice*>("choice:W3");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->findChild<QLabel*>("choiceLine")->text(), "") << "W3 was plugged in after the card's facts were read";
    ASSERT_TRUE(finished(m.openCard("C1").readFacts())) << "the layouts are read with the card's facts";
    EXPECT_EQ(third->findChild<QLabel*>("choiceLine")->text(), FolderTemplate::forDrive("W3", m.catalog()).summary());
    EXPECT_NE(third->findChild<QLabel*>("symbol:externaldrive"), nullptr);
    question.resize(420, 300);
    question.show();
    QTest::mouseClick(third, Qt::LeftButton);
    EXPECT_EQ(m.target(QString("C1"))->uuid, "W3");
}

TEST_F(CardPageTest, OtherFolderMenuByDaysAndWhatEachEntryDoes) {
    AppModel& m = startWith();
    plug("W1");
    plug("C1");
    const FolderTemplate layout = FolderTemplate::forDrive("W1", m.catalog());
    const QString project = layout.base(2024) + "/Acme/2024-05-03 Launch";
    QDir().mkpath(mountOf("W1") + "/" + project);
    // Two days of red files with a suggestion each.
    const Check1Result twoDays =
        result({file("A/1.MOV", Status::red), file("B/1.MOV", Status::red, "2024-05-04"),
                file("B/2.MOV", Status::red, "2024-05-04")},
               {group({file("A/1.MOV", Status::red)}, project),
                group({file("B/1.MOV", Status::red, "2024-05-04"), file("B/2.MOV", Status::red, "2024-05-04")},
                      project)});
    check(twoDays);
    using E = CardTargets::MenuEntry;
    const std::vector<E> plain{{E::Kind::newProject, "New project…", std::nullopt},
                               {E::Kind::existingFolder, "A folder already on the drive…", std::nullopt}};
    EXPECT_EQ(CardTargets::otherFolderEntries(m, "C1", false), plain) << "no days unless suggestions are set aside";
    const std::vector<E> byDay = CardTargets::otherFolderEntries(m, "C1", true);
    ASSERT_EQ(byDay.size(), 6u);
    EXPECT_EQ(byDay[0].text, CardTargets::menuDayText("2024-05-03") + " · 1 file");
    EXPECT_EQ(byDay[3].text, CardTargets::menuDayText("2024-05-04") + " · 2 files");
    EXPECT_EQ(byDay[4], (E{E::Kind::newProject, "New project…", QString("2024-05-04")}));
    EXPECT_EQ(CardTargets::menuDayText("2024-05-03"), Summary::dayAndDate(Date::fromQDateTime(QDateTime(QDate(2024, 5, 3), QTime(12, 0)))));
    EXPECT_EQ(CardTargets::menuDayText("someday"), "someday");

    // The widget: the day's header cannot be chosen; "New project…" of a day sets that day's guess aside.
    OtherFolderMenu menu(m, card(), false, true, [] {});
    menu.menu()->aboutToShow();
    const QList<QAction*> actions = menu.menu()->actions();
    ASSERT_EQ(actions.size(), 6);
    EXPECT_FALSE(actions[3]->isEnabled());
    actions[4]->trigger();
    EXPECT_EQ(m.shootForms().newShootFor(), std::optional<QString>("C1"));
    // The guess is set aside in the catalog off the GUI thread, then published.
    ASSERT_TRUE(finished(m.idle()));
    const std::vector<std::pair<QString, int64_t>> left = m.card("C1")->headedDays();
    EXPECT_EQ(left, (std::vector<std::pair<QString, int64_t>>{{"2024-05-03", 1}})) << "only that day's guess went";

    // "A folder already on the drive…" closes first, then asks.
    QStringList order;
    m.hooks().folderPicking.chooseFolder = [&](const QString&, const QString&, const QString&) {
        order << "ask";
        return std::optional<QString>();
    };
    CardTargets::chooseOtherFolder(m, card(), plain[1], false, false, [&] { order << "close"; });
    ASSERT_TRUE(runUntil([&] { return order.contains("ask"); })) << "the panel opens once its folder was looked at";
    EXPECT_EQ(order, QStringList({"close", "ask"}));
    // In the popover, "New project…" switches the popover's form, without closing.
    m.popover().setShown(true);
    order.clear();
    CardTargets::chooseOtherFolder(m, card(), plain[0], true, false, [&] { order << "close"; });
    EXPECT_TRUE(order.isEmpty());
    ASSERT_TRUE(m.popover().form());
    EXPECT_EQ(m.popover().form()->kind, AppModel::PopoverForm::Kind::newShoot);
    EXPECT_EQ(m.popover().focus(), std::optional<QString>("C1"));
}

// ---- The page ----

TEST_F(CardPageTest, FallbacksBeforeAnyResult) {
    AppModel& m = startWith();
    const DriveRecord c = card();
    CardView page(m, c);
    EXPECT_EQ(page.findChild<Placeholder*>("cardPlaceholder")->text(),
              "FAKE Card was last checked " + Summary::shortDate(c.lastSeen) + ". Plug it in to check again.");
    plug("C1");
    QApplication::processEvents();
    EXPECT_EQ(page.findChild<Placeholder*>("cardPlaceholder")->text(), "Not checked yet.");
    pluggedSession(m, "C1").showBusy(QString("Reading FAKE Card…"));
    QApplication::processEvents();
    ASSERT_NE(page.findChild<CountingLine*>("busyLine"), nullptr);
    EXPECT_EQ(page.findChild<CountingLine*>("busyLine")->text(), "Reading FAKE Card…");
    EXPECT_EQ(page.findChild<Placeholder*>("cardPlaceholder"), nullptr);
    pluggedSession(m, "C1").showBusy(std::nullopt);
    check(halfCopied());
    QApplication::processEvents();
    EXPECT_EQ(page.header()->shown().state, State::toCopy);
    EXPECT_EQ(page.findChild<StatusBar*>("cardStatusBar")->text(),
              Summary::cardStatusBar(CardVerdicts::of(halfCopied()), halfCopied(), 0)) << "the card's catalogued files: none yet";

    // Out, with no check of this run: the page says what its last check told it, with that check's dot.
    unplug("C1");
    m.openCard("C1").previewNoAnswer();
    QApplication::processEvents();
    EXPECT_EQ(page.findChild<Placeholder*>("cardPlaceholder")->text(),
              "FAKE Card was last checked " + Summary::shortDate(m.now()) + ": " +
                  Summary::counted(halfCopied().redCount(), "file") + " to copy. Plug it in to check again.");
    ASSERT_NE(page.findChild<StatusDot*>("lastCheckDot"), nullptr);
    EXPECT_EQ(page.findChild<StatusDot*>("lastCheckDot")->status(), Status::red);
}

// The status bar counts the card's catalogued files when a check result
// arrives, not on each of a copy's many redraws.
TEST_F(CardPageTest, StatusBarCountsTheCatalogOncePerCheckResult) {
    AppModel& m = startWith();
    plug("W1");
    plug("C1");
    const auto catalogue = [&](const QString& path) {
        FileRecord f;
        f.drive = "C1";
        f.path = path;
        f.size = 1000;
        m.catalog().upsertFile(f);
    };
    catalogue("A/1.MOV");
    check(halfCopied());
    CardView page(m, card());
    auto* bar = page.findChild<StatusBar*>("cardStatusBar");
    EXPECT_EQ(bar->text(), Summary::cardStatusBar(CardVerdicts::of(halfCopied()), halfCopied(), 1));
    catalogue("A/2.MOV");
    catalogue("A/3.XML");
    for (int64_t done : {10, 500, 900}) m.openCard("C1").previewCopyProgress(VerifiedCopy::Progress{1, 1, "A/1.MOV", done, 1000});
    EXPECT_EQ(bar->text(), Summary::cardStatusBar(CardVerdicts::of(halfCopied()), halfCopied(), 1)) << "no recount on a progress tick";
    m.openCard("C1").previewCopyProgress(std::nullopt);
    check(halfCopied());
    EXPECT_EQ(bar->text(), Summary::cardStatusBar(CardVerdicts::of(halfCopied()), halfCopied(), 3)) << "a new check result is counted";
}

TEST_F(CardPageTest, NotesStandUnderTheHeaderOnlyWhenTheirConditionsHold) {
    AppModel& m = startWith(2);
    plug("W1");
    plug("W2");
    plug("C1");
    Check1Result computer = result({file("A/1.MOV", Status::green)});
    computer.onlyOnComputer = true;
    check(computer);
    EXPECT_TRUE(CardPage::notes(m, "C1", computer).onlyOnComputer);
    m.openCard("C1").previewCopyProgress(VerifiedCopy::Progress{1, 1, "A/1.MOV", 0, 1});
    EXPECT_FALSE(CardPage::notes(m, "C1", computer).onlyOnComputer) << "not while copying";
    m.openCard("C1").previewCopyProgress(std::nullopt);
    pluggedSession(m, "C1").showBusy(QString("Reading…"));
    EXPECT_FALSE(CardPage::notes(m, "C1", computer).onlyOnComputer) << "not while busy";
    pluggedSession(m, "C1").showBusy(std::nullopt);

    check(halfCopied());
    m.openCard("C1").setAskingTarget(true);
    cardSays(m, "C1", CardPart::askingTarget);
    CardView page(m, card());
    EXPECT_NE(page.findChild<TargetQuestion*>(), nullptr);
    Check1Result remembered = halfCopied();
    remembered.fromMemory = Date::fromReference(700000000);
    EXPECT_FALSE(CardPage::notes(m, "C1", remembered).targetQuestion) << "never for a remembered result";
    m.openCard("C1").previewCopyProgress(VerifiedCopy::Progress{0, 1, {}, 0, 1});
    QApplication::processEvents();
    EXPECT_EQ(page.findChild<TargetQuestion*>(), nullptr) << "not while copying";
    m.openCard("C1").previewCopyProgress(std::nullopt);

    // A camera clock a year off: the clock note.
    Check1Result clock = halfCopied();
    for (Check1Result::File& f : clock.files) f.capture = Date::fromReference(100);
    check(clock);
    QApplication::processEvents();
    ASSERT_TRUE(m.card("C1")->clockLooksWrong(std::nullopt));
    EXPECT_NE(page.findChild<ClockNote*>("clockNote"), nullptr);
}

TEST_F(CardPageTest, TargetLineFollowsTheGroupInFocus) {
    AppModel& m = startWith();
    plug("W1");
    plug("C1");
    Check1Result::File copied = file("B/1.MOV", Status::green, "2024-05-04");
    copied.matches = {"Clients/Acme/Launch/Video/1.MOV"};
    Check1Result::File unmatched = file("D/1.MOV", Status::green, "2024-05-05");
    const Check1Result r = result({file("A/1.MOV", Status::red), copied, unmatched},
                                  {group({file("A/1.MOV", Status::red)}, QString("Clients/Acme/Launch/Video")),
                                   group({copied}), group({unmatched})});
    check(r);
    m.openCard("C1").setSameDayShoots({AddToShoot::Shoot{"Acme", "Launch", "Clients/Acme/Launch"}});
    struct Case {
        const char* what;
        std::optional<Check1Result::Group> focus;
        std::optional<CardPage::TargetLine> line;
    };
    const Case cases[] = {
        {"a red group: where it goes, with the picker", r.groups[0],
         CardPage::TargetLine{CardPage::TargetLine::Kind::copyTo, "Copy to", "FAKE Work", "W1",
                              QString("Clients/Acme/Launch/Video"), "No folder yet. Add to Launch, or choose a folder.",
                              true}},
        {"a copied group: where its first file is", r.groups[1],
         CardPage::TargetLine{CardPage::TargetLine::Kind::on, "On", "FAKE Work", "W1",
                              QString("Clients/Acme/Launch/Video"), "", false}},
        {"a green group whose first file has no match: no line", r.groups[2], std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CardPage::targetLine(m, "C1", r, c.focus), c.line);
    }
    m.openCard("C1").setSameDayShoots({});
    EXPECT_EQ(CardPage::targetLine(m, "C1", r, r.groups[0])->emptyText,
              "No match yet. Create a new project or choose a folder.");

    // On the page: selecting the copied group's row moves the line.
    CardView page(m, card());
    page.resize(900, 600);
    page.show();
    QApplication::processEvents();
    auto* bar = page.findChild<PathBar*>("targetLine");
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(page.findChild<CopyTargetPicker*>(), nullptr);
    page.table()->setSelected(CardRows::groupId(r.groups[1]));
    QApplication::processEvents();
    EXPECT_EQ(page.findChild<CopyTargetPicker*>(), nullptr);
    bool onLine = false;
    for (QLabel* l : page.findChild<PathBar*>("targetLine")->findChildren<QLabel*>()) onLine |= l->text() == "On";
    EXPECT_TRUE(onLine);
}

// The page is the main window's page for a card.
TEST_F(CardPageTest, MainWindowShowsTheCardPageForACard) {
    AppModel& m = startWith();
    plug("C1");
    CardPage::install(m);
    m.setSelection(QString("C1"));
    MainView view(m);
    auto* page = qobject_cast<CardView*>(view.page());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->drive().uuid, "C1");
}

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
    view.resize(1100, 700);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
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

}  // namespace
