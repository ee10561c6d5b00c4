// Opening cards, plans and folders in the file manager: side by side, the hot
// key's card and where it opens, over a real catalog and a real working drive.
#include "WhereFilesGo.h"
#include "PoolTaken.h"

#include <atomic>
#include <functional>

namespace {

// Every file-manager opening of the model, one line each.
struct Openings {
    QStringList lines;
    std::optional<QString> arrangeAnswer;

    void install(AppModel& m, bool withArrangement) {
        AppModel::Hooks& h = m.hooks();
        h.windows.sideBySide = nullptr;
        h.desktop.selectInFileManager = [this](const QList<QUrl>& items) {
            QStringList names;
            for (const QUrl& u : items) names << u.fileName();
            lines << "select " + names.join(u',');
        };
        h.desktop.openInFileManager = [this](const QUrl& folder) { lines << "open " + folder.toLocalFile(); };
        h.windows.showWindow = [this] { lines << "showWindow"; };
        h.windows.arrangeWindows = nullptr;
        if (!withArrangement) return;
        h.windows.arrangeWindows = [this](const std::optional<OpenBoth::Window>& left, const std::optional<QUrl>& right,
                                  const QString& screen) {
            lines << QStringLiteral("arrange %1 %2 %3 on '%4'")
                         .arg(left ? left->folder.toLocalFile() : "-")
                         .arg(left ? left->select.size() : 0)
                         .arg(right ? right->toLocalFile() : "-", screen);
            WindowArrangement arrangement{arrangeAnswer, {}};
            // Not refused: the windows are opened and placed off the GUI thread.
            if (!arrangeAnswer)
                arrangement.place = [](const WorkContext&) { return std::optional<QString>(); };
            return arrangement;
        };
    }
};

QUrl fileAt(const QString& path) { return QUrl::fromLocalFile(path); }

// Card C1 with the check given, each of these files red on it.
void checkWithRedFiles(AppModel& m, Check1Result check, const QStringList& red) {
    m.openCard("C1").setCheck1(std::move(check));
    for (const QString& path : red) {
        Check1Result::File f;
        f.path = path;
        f.status = Status::red;
        editCheck(m, "C1", [&f](Check1Result& c) { c.files.push_back(f); });
    }
}

}  // namespace

// Opening a plan: the arrangement gets the left window and the right folder;
// the plan's note and the files left out of the left window become one
// message; a refused arrangement opens the plan plainly and says why, and
// the note still says why only one window may have come.
TEST_F(WhereFilesGo, OpenSideBySideArrangesOrOpensPlainly) {
    AppModel& m = start();
    OpenBoth::Plan plan;
    for (const char* f : {"100/A", "100/B", "100/C", "100/D", "101/E", "101/F", "102/G"})
        plan.select.push_back(fileAt("/card/DCIM/" + QString::fromLatin1(f)));
    plan.folder = OpenBoth::directoryURL("/work/Clients/Acme");
    OpenBoth::Plan oneOut = plan;
    oneOut.select.resize(5);
    OpenBoth::Plan noted = oneOut;
    noted.note = OpenBoth::Note{OpenBoth::NoteKind::noSuggestion, {}, "No folder yet."};

    const struct {
        const char* name;
        const OpenBoth::Plan& plan;
        bool arrangement;
        std::optional<QString> answer;
        QStringList lines;
        std::optional<QString> message;
    } cases[] = {
        {"three left out", plan, true, std::nullopt, {"arrange /card/DCIM/100/ 4 /work/Clients/Acme/ on 'HDMI-1'"},
         "3 more files are in another folder on the card."},
        {"a note and one left out", noted, true, std::nullopt,
         {"arrange /card/DCIM/100/ 4 /work/Clients/Acme/ on 'HDMI-1'"},
         "No folder yet. 1 more file is in another folder on the card."},
        {"refused", oneOut, true, "Couldn't find a screen for the windows.",
         {"arrange /card/DCIM/100/ 4 /work/Clients/Acme/ on 'HDMI-1'", "select A,B,C,D,E", "open /work/Clients/Acme/"},
         "Couldn't find a screen for the windows. 1 more file is in another folder on the card."},
        {"refused with a note", noted, true, "Couldn't find a screen for the windows.",
         {"arrange /card/DCIM/100/ 4 /work/Clients/Acme/ on 'HDMI-1'", "select A,B,C,D,E", "open /work/Clients/Acme/"},
         "Couldn't find a screen for the windows. No folder yet. 1 more file is in another folder on the card."},
        {"no arrangement", oneOut, false, std::nullopt, {"select A,B,C,D,E", "open /work/Clients/Acme/"},
         "1 more file is in another folder on the card."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Openings seen;
        seen.arrangeAnswer = c.answer;
        seen.install(m, c.arrangement);
        m.messages().dismiss();
        m.sideBySide().openSideBySide(c.plan, "HDMI-1");
        ASSERT_TRUE(finished(m.idle()));  // arranged off the GUI thread
        EXPECT_EQ(seen.lines, c.lines);
        EXPECT_EQ(m.messages().sentence(), c.message);
    }

    std::vector<OpenBoth::Plan> handed;
    Openings seen;
    seen.install(m, true);
    m.hooks().windows.sideBySide = [&](const OpenBoth::Plan& p) { handed.push_back(p); };
    m.sideBySide().openSideBySide(plan, "HDMI-1");
    EXPECT_EQ(handed, std::vector{plan}) << "the program's own side by side replaces the arrangement";
    EXPECT_TRUE(seen.lines.isEmpty());
}

// The windows are opened and placed off the GUI thread: while the file manager
// holds the arrangement, the GUI thread keeps turning and the model answers;
// what is said of the opening (the arrangement's own sentence first) lands once
// it is let go, and what the file manager was asked after it comes after it. A
// model that goes while the arrangement is held stops it, and nothing of it lands.
TEST_F(WhereFilesGo, ArrangingWaitsOnTheFileManagerOffTheGuiThread) {
    AppModel& m = start();
    OpenBoth::Plan plan;
    plan.select = {fileAt("/card/DCIM/100/A"), fileAt("/card/DCIM/101/B")};
    plan.folder = OpenBoth::directoryURL("/work/Clients/Acme");

    // The file manager's side, held until the test lets it go or the work is asked to stop.
    struct Held {
        Latch entered, letGo, ended;
        std::atomic<bool> stopSeen{false};
    };
    const auto holdArrangement = [](AppModel& model, Held& held) {
        model.hooks().windows.sideBySide = nullptr;
        model.hooks().desktop.selectInFileManager = [](const QList<QUrl>&) { ADD_FAILURE() << "opened plainly"; };
        model.hooks().windows.arrangeWindows = [&held](const std::optional<OpenBoth::Window>&,
                                                       const std::optional<QUrl>&, const QString&) {
            return WindowArrangement{std::nullopt, [&held](const WorkContext& work) -> std::optional<QString> {
                held.entered.open();
                EXPECT_TRUE(pollUntil([&] { return held.letGo.isOpen() || work.stopRequested(); }, 60000));
                held.stopSeen = work.stopRequested();
                held.ended.open();
                return QStringLiteral("The windows came late.");
            }};
        };
    };

    Held held;
    holdArrangement(m, held);
    m.messages().dismiss();
    m.sideBySide().openSideBySide(plan, "HDMI-1");
    // Asked of the file manager after the opening, in the same turn: it waits behind the arrangement.
    Latch askedAfter;
    ModelHooks::askFileManager([&] { askedAfter.open(); });
    ASSERT_TRUE(runUntil([&] { return held.entered.isOpen(); }, 10000));
    bool turned = false;
    QMetaObject::invokeMethod(&m, [&] { turned = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(runUntil([&] { return turned; }, 10000)) << "the GUI thread turns while the arrangement is held";
    std::optional<QUrl> nearest;
    m.hooks().desktop.openInFileManager = [&](const QUrl& folder) { nearest = folder; };
    const DriveRecord here = CatalogRows::drive("HERE", "Here", DriveRole::working);
    StandInDrives::mounts(m)["HERE"] = space.path();
    m.sideBySide().openNearestFolder("no/such/folder", here);
    ASSERT_TRUE(runUntil([&] { return nearest.has_value(); }, 10000)) << "the model answers another action meanwhile";
    EXPECT_EQ(m.messages().sentence(), std::nullopt) << "nothing of the opening lands while it is held";
    EXPECT_FALSE(askedAfter.isOpen()) << "the file manager is asked in the order of the asking";

    held.letGo.open();
    ASSERT_TRUE(runUntil([&] { return askedAfter.isOpen(); }, 10000));
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_FALSE(held.stopSeen.load());
    EXPECT_EQ(m.messages().sentence(), "The windows came late. 1 more file is in another folder on the card.");

    // The model goes while the next arrangement is held: the work is asked to stop and ends.
    Held dropped;
    holdArrangement(m, dropped);
    m.sideBySide().openSideBySide(plan, "HDMI-1");
    ASSERT_TRUE(runUntil([&] { return dropped.entered.isOpen(); }, 10000));
    release();
    ASSERT_TRUE(dropped.ended.wait(60000));
    EXPECT_TRUE(dropped.stopSeen.load()) << "stopped by the model going, not let go";
    EXPECT_TRUE(drained());
}

// A card beside its destination: with the folder there, the card's red files
// beside it; with it missing, the add-folders offer in the main window instead.
TEST_F(WhereFilesGo, OpenBothCardPlansOrOffersTheMissingFolders) {
    AppModel& m = startWithWorkingDrive();
    REQUIRE_VOLUME(*work);
    StandInDrives::mounts(m)["C1"] = "/card";
    const QString a7 = whereLaunch + "/Video/A7";
    const QString fx3 = whereLaunch + "/Video/FX3";
    checkWithRedFiles(m, checkOf({whereGroup("A7", "2024-05-02", {"DCIM/A.MP4"}, Status::red, a7),
                                  whereGroup("FX3", "2024-05-02", {"DCIM/F.MP4"}, Status::red, fx3)}),
                      {"DCIM/A.MP4", "DCIM/F.MP4"});
    ASSERT_TRUE(finished(m.openCard("C1").readFacts()));
    const Check1Result::Group first = m.card("C1")->check1()->groups[0];
    Openings seen;
    seen.install(m, false);
    std::vector<OpenBoth::Plan> handed;
    m.hooks().windows.sideBySide = [&](const OpenBoth::Plan& p) { handed.push_back(p); };

    m.card("C1")->openBoth(first);
    ASSERT_TRUE(finished(m.idle()));  // planned off the GUI thread: which folders are there
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].select, std::vector{fileAt("/card/DCIM/A.MP4")});
    EXPECT_EQ(handed[0].folder, OpenBoth::directoryURL(root() + "/" + a7));
    EXPECT_FALSE(m.shootForms().addFolders().has_value());

    m.card("C1")->openBoth(std::nullopt);
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(handed.size(), 1u) << "nothing opens while a folder is missing";
    ASSERT_TRUE(m.shootForms().addFolders().has_value());
    EXPECT_EQ(m.shootForms().addFolders()->missing.destination, fx3);
    EXPECT_EQ(m.selection(), "C1");
    EXPECT_EQ(seen.lines, QStringList{"showWindow"});
}

// The hot key's card: a copying card first, then the popover's card (only while
// the popover shows), then the selected card, then the first ready one; each
// only when ready (complete check and a plan, or a copy result about it).
TEST_F(WhereFilesGo, ShortcutCardChoice) {
    AppModel& m = start();
    StandInDrives::records(m) = {driveRow("A", DriveRole::card), driveRow("B", DriveRole::card),
                             driveRow("C", DriveRole::card), driveRow("D", DriveRole::card)};
    StandInDrives::mounts(m) = {{"A", "/a"}, {"B", "/b"}, {"C", "/c"}};
    VerifiedCopy::Plan plan;
    plan.items.resize(1);
    const struct {
        const char* name;
        QStringList ready;  // complete check and a plan
        std::optional<QString> copying, copyResult, focus, selection;
        bool popover;
        std::optional<QString> answer;
    } cases[] = {
        {"a copying card first", {"A", "C"}, "B", {}, "C", "A", true, "B"},
        {"the popover's card", {"A", "C"}, {}, {}, "C", "A", true, "C"},
        {"popover closed: its card ignored", {"A", "C"}, {}, {}, "C", "A", false, "A"},
        {"popover card not ready", {"A", "B"}, {}, {}, "C", "B", true, "B"},
        {"the first ready one", {"C"}, {}, {}, "A", "B", true, "C"},
        {"a copy result makes it ready", {}, {}, "B", {}, "B", false, "B"},
        {"an unplugged card never", {"D"}, "D", {}, {}, "D", false, std::nullopt},
        {"none ready", {}, {}, {}, "A", "A", true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearCardValues(m, &CardSession::dropCheck1);
        clearCardValues(m, &CardSession::dropCopyPlan);
        clearCardValues(m, &CardSession::dropCopying);
        for (const QString& id : c.ready) {
            setCheck(m, id, Check1Result{});
            m.openCard(id).setCopyPlan(plan);
        }
        editCheck(m, "A", [&c](Check1Result& check) {
            // A check still waiting is not ready.
            if (!c.ready.contains("A")) check.waiting = Check1Result::Waiting::reading;
        });
        if (c.copying) m.openCard(*c.copying).setCopying(VerifiedCopy::Progress{});
        m.copyOutcomes().setResult(c.copyResult ? std::optional(CopyOutcomes::CopyResult{*c.copyResult}) : std::nullopt);
        m.popover().setFocus(c.focus);
        m.popover().setShown(c.popover);
        m.setSelection(c.selection);
        const std::optional<DriveRecord> card = m.sideBySide().shortcutCard();
        EXPECT_EQ(card ? std::optional(card->uuid) : std::nullopt, c.answer);
    }
}

// The hot key opens on the built-in screen: a ready card beside where it goes;
// without one, the year's projects beside the card's folder; without a mounted
// working drive, nothing.
TEST_F(WhereFilesGo, HotKeyOpensTheReadyCardElseTheProjectsBesideACard) {
    AppModel& m = startWithWorkingDrive();
    REQUIRE_VOLUME(*work);
    StandInDrives::mounts(m)["C1"] = "/card";
    Check1Result check = checkOf({});
    for (const char* path : {"DCIM/100/A.MP4", "DCIM/100/B.MP4", "DCIM/101/C.MP4"}) {
        Check1Result::File f;
        f.path = QString::fromLatin1(path);
        f.status = Status::red;
        check.files.push_back(f);
    }
    setCheck(m, "C1", check);
    Openings seen;
    seen.install(m, true);
    m.hooks().windows.builtInScreen = [] { return QStringLiteral("eDP-1"); };

    const int64_t before = CatalogThreadGuard::forbiddenUses();
    {
        const CatalogThreadGuard::Forbid noCatalog;
        m.sideBySide().openBothShortcut();
        ASSERT_TRUE(finished(m.idle()));  // once the drive's layout is held, read off the GUI thread
    }
    EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), before) << "the hot key read the catalog on the GUI thread";
    EXPECT_EQ(seen.lines, QStringList{"arrange " + root() + "/Clients/ 0 /card/DCIM/100/ on 'eDP-1'"})
        << "no card is ready: the projects beside the card's main folder";

    seen.lines.clear();
    m.openCard("C1").setCopying(VerifiedCopy::Progress{});
    m.sideBySide().openBothShortcut();
    ASSERT_TRUE(finished(m.idle()));
    ASSERT_EQ(seen.lines.size(), 1);
    EXPECT_TRUE(seen.lines[0].startsWith("arrange /card/DCIM/100/ 2 ")) << seen.lines[0].toStdString();
    EXPECT_TRUE(seen.lines[0].endsWith(" on 'eDP-1'"));

    seen.lines.clear();
    clearCardValues(m, &CardSession::dropCopying);
    StandInDrives::mounts(m).erase(working.uuid);
    m.sideBySide().openBothShortcut();
    EXPECT_TRUE(seen.lines.isEmpty());
}

// Opening a folder of a drive, and a project beside its backup copy.
TEST_F(WhereFilesGo, NearestFolderAndProjectBesideItsBackup) {
    AppModel& m = startWithWorkingDrive();
    REQUIRE_VOLUME(*work);
    Openings seen;
    seen.install(m, false);

    m.sideBySide().openNearestFolder("Clients/Acme/Nowhere/Deeper", working);
    ASSERT_TRUE(finished(m.idle()));  // which folders are there is looked at off the GUI thread
    EXPECT_EQ(seen.lines, QStringList{"open " + root() + "/Clients/Acme/"});

    seen.lines.clear();
    m.sideBySide().openBoth(whereLaunch, working.uuid);
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(seen.lines, QStringList{"select 2024-05-02 Launch"});
    EXPECT_EQ(m.messages().sentence(), "Plug in a backup drive to open it alongside.");

    m.messages().dismiss();
    seen.lines.clear();
    StandInDrives::mounts(m).erase(working.uuid);
    m.sideBySide().openBoth(whereLaunch, working.uuid);
    EXPECT_TRUE(seen.lines.isEmpty());
    m.sideBySide().openNearestFolder("Clients", working);
    EXPECT_TRUE(seen.lines.isEmpty());
    EXPECT_EQ(m.messages().sentence(), "Plug in FAKE-WORK to open it.");
}

// What opens is looked at off the GUI thread (which folders are there): a
// drive in play that goes, or comes back at another place, before the look
// lands leaves nothing to open, for the folders looked at are no longer its
// own; another card mounted where the card was must not have its files selected.
TEST_F(WhereFilesGo, NothingOpensForADriveThatWentWhileItsFoldersWereLookedAt) {
    AppModel& m = startWithWorkingDrive();
    REQUIRE_VOLUME(*work);
    StandInDrives::mounts(m)["C1"] = "/card";
    const QString a7 = whereLaunch + "/Video/A7";
    checkWithRedFiles(m, checkOf({whereGroup("A7", "2024-05-02", {"DCIM/A.MP4"}, Status::red, a7)}), {"DCIM/A.MP4"});
    ASSERT_TRUE(finished(m.openCard("C1").readFacts()));
    const Check1Result::Group group = m.card("C1")->check1()->groups[0];
    Openings seen;
    seen.install(m, false);
    std::vector<OpenBoth::Plan> handed;

    const auto cardBesideItsFolder = [&] { m.card("C1")->openBoth(group); };
    const auto projectBesideItsBackup = [&] { m.sideBySide().openBoth(whereLaunch, working.uuid); };
    const auto nearestFolder = [&] { m.sideBySide().openNearestFolder(whereLaunch, working); };
    const auto cardGoesAndAnotherComes = [&] {
        StandInDrives::mounts(m).erase("C1");
        StandInDrives::mounts(m)["C2"] = "/card";
    };
    const auto workingMovesElsewhere = [&] { StandInDrives::mounts(m)[working.uuid] = "/media/elsewhere"; };
    const auto workingGoes = [&] { StandInDrives::mounts(m).erase(working.uuid); };
    const struct {
        const char* name;
        std::function<void()> open, change;
        bool opens;
    } cases[] = {
        {"the card stays", cardBesideItsFolder, [] {}, true},
        {"the card's working drive comes back elsewhere", cardBesideItsFolder, workingMovesElsewhere, false},
        {"the card goes and another comes to its place", cardBesideItsFolder, cardGoesAndAnotherComes, false},
        {"the project's drive goes", projectBesideItsBackup, workingGoes, false},
        {"the folder's drive goes", nearestFolder, workingGoes, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandInDrives::mounts(m).erase("C2");
        StandInDrives::mounts(m)["C1"] = "/card";
        StandInDrives::mounts(m)[working.uuid] = root();
        m.hooks().windows.sideBySide = [&](const OpenBoth::Plan& p) { handed.push_back(p); };
        seen.lines.clear();
        handed.clear();
        {
            const PoolTaken users(m.pool(AppModel::Pool::userInitiated));
            c.open();
            c.change();
        }
        ASSERT_TRUE(finished(m.idle()));
        EXPECT_EQ(!handed.empty() || !seen.lines.isEmpty(), c.opens) << seen.lines.join(u'|').toStdString();
    }
}
