#include "Harness.h"

#include "Common/JsonKit.h"
#include "Common/StatusWords.h"
#include "WendleCore/Board/MissingShotList.h"
#include "WendleCore/Layout/CardSnap.h"
#include "Platform/Folders.h"
#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleModel/Removals/FileRemovals.h"
#include "WendleModel/Sharing/BoardSharing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <atomic>
#include <map>
#include <QFileInfo>
#include <QSet>
#include <QSettings>

using namespace wendle;
using namespace WendleHarness;

namespace {

std::string boardJson(int n) { return *JsonKit::dump(board(n).toJson()); }

// Board `n` as a newer version could write it: all there, its layout one this version does not know.
std::string newerBoardJson(int n) {
    JsonKit::Json j = board(n).toJson();
    j["layout"] = "hologram";
    return *JsonKit::dump(j);
}

QByteArray fileOf(const std::vector<std::string>& entries) {
    std::string out = "[";
    for (std::size_t i = 0; i < entries.size(); ++i) out += (i ? "," : "") + entries[i];
    return QByteArray::fromStdString(out + "]");
}

// A production board of `n` with its moodboard and no shot list section.
Board productionWithoutShotList(int n) {
    Board b = board(n);
    b.layout = LayoutKind::production;
    b.sections = {BoardSection(id(100 + n), SectionKind::moodboard, "Mood"),
                  BoardSection(id(200 + n), SectionKind::budget, "Budget")};
    return b;
}

TrashItem trashed(int n, Date deleted) {
    TrashItem item;
    item.id = id(300 + n);
    item.deleted = deleted;
    item.picture = MediaItem(id(400 + n), QStringLiteral("P%1.jpg").arg(n), 1.5, std::nullopt, false);
    return item;
}

}  // namespace

class StartUpTest : public ModelTest {
protected:
    // No model, and the store's folder holding only what `arrange` puts there.
    void freshFolder(const std::function<void()>& arrange) {
        model.reset();
        QDir(folder()).removeRecursively();
        QDir().mkdir(folder());
        arrange();
    }
    static std::vector<QUuid> idsOf(const std::vector<int>& boards) {
        std::vector<QUuid> out;
        for (int n : boards) out.push_back(id(n));
        return out;
    }
    static std::vector<QUuid> idsOf(const WendleModel& m) {
        std::vector<QUuid> out;
        for (const auto& b : m.boards()) out.push_back(b->id);
        return out;
    }
    static QString boardsUnreadable() {
        return QStringLiteral("Your boards file couldn't be read. It's kept as it is, and Veskar Wendle writes "
                              "nothing over it until it can be read again.");
    }
};

// What the model starts with and says, on boards files as the store finds them.
TEST_F(StartUpTest, StartsWithWhatTheStoreReadsAndSaysWhatHappened) {
    const QByteArray good = fileOf({boardJson(1), boardJson(2)});
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::vector<int> boards;
        std::function<QString()> message;  // empty text: no message
    };
    auto setAsideName = [this]() -> QString {
        const QStringList names = QDir(folder()).entryList({"boards-unreadable-*.json"});
        return names.value(0);
    };
    const std::vector<Case> cases{
        {"clean", [&] { writeFile("boards.json", good); }, {1, 2}, [] { return QString(); }},
        {"one entry of another version kept", [&] { writeFile("boards.json", fileOf({boardJson(1), newerBoardJson(3)})); },
         {1},
         [] {
             return QStringLiteral("One board couldn't be opened by this version of Veskar Wendle. It's kept safe, "
                                   "unchanged, and opens again in a newer version.");
         }},
        {"three entries of another version kept",
         [&] { writeFile("boards.json", fileOf({newerBoardJson(3), boardJson(2), newerBoardJson(4), newerBoardJson(5)})); },
         {2},
         [] {
             return QStringLiteral("3 boards couldn't be opened by this version of Veskar Wendle. They're kept safe, "
                                   "unchanged, and open again in a newer version.");
         }},
        // No version opens a damaged entry: it is only kept, and not shown.
        {"one damaged entry kept", [&] { writeFile("boards.json", fileOf({boardJson(1), "7"})); }, {1},
         [] {
             return QStringLiteral("One board is damaged, so it isn't shown. It's kept, unchanged, in your boards "
                                   "file.");
         }},
        {"damaged and another version's entries kept",
         [&] {
             writeFile("boards.json", fileOf({"7", boardJson(2), "false", R"({"title":"Pier"})", newerBoardJson(3)}));
         },
         {2},
         [] {
             return QStringLiteral("One board couldn't be opened by this version of Veskar Wendle. It's kept safe, "
                                   "unchanged, and opens again in a newer version. 3 boards are damaged, so they "
                                   "aren't shown. They're kept, unchanged, in your boards file.");
         }},
        {"set aside, no backup", [&] { writeFile("boards.json", "[{\"id\""); }, {},
         [&] {
             return "Your boards file couldn't be read. It's kept, unchanged, as \"" + setAsideName() +
                    "\" in Veskar Wendle' folder, so nothing in it is lost.";
         }},
        {"set aside, backup read",
         [&] {
             writeFile("boards.json", "not json");
             writeFile("boards.json.bak", good);
         },
         {1, 2},
         [&] {
             // When the copy was saved: the time the backup file was last written.
             const Date saved = Date::fromQDateTime(QFileInfo(folder() + "/boards.json.bak").lastModified());
             return "Your boards file was damaged, so Veskar Wendle opened the copy saved " +
                    Summary::dayWord(saved, Date::now()) + " at " + Summary::timeOfDay(saved) +
                    ". The damaged file is kept, unchanged, as \"" + setAsideName() + "\".";
         }},
        {"unreadable bytes", [&] { QDir().mkpath(folder() + "/boards.json"); }, {},
         boardsUnreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshFolder(c.arrange);
        WendleModel& m = makeModel();
        EXPECT_EQ(idsOf(m), idsOf(c.boards));
        const QString message = c.message();
        EXPECT_EQ(m.problem(), message.isEmpty() ? std::nullopt : std::optional<QString>(message));
        EXPECT_EQ(m.screen(), WendleModel::Screen::home());
        EXPECT_EQ(m.tab(), WendleModel::BoardTab::board);
        EXPECT_EQ(m.viewport().fitZoom(), 0.55);
        EXPECT_EQ(m.viewport().boardMiddle(), (Point{900, 700}));
        EXPECT_FALSE(m.liveLinks());
        EXPECT_EQ(m.saveDelay(), 0);
    }

    // The unread file is never written over, and the refusal is not said twice.
    model->setBoards({std::make_shared<const Board>(board(9))});
    model->boardsChanged();
    EXPECT_TRUE(QFileInfo(folder() + "/boards.json").isDir());
    EXPECT_TRUE(model->saveFailed());
    EXPECT_TRUE(model->problem()->startsWith("Your boards file couldn't be read. It's kept as it is"));
    model->appWillTerminate();  // nothing is deleted after a failed save
}

// Damaged layouts and studio settings files are set aside at start-up, and the
// user is told once what was kept and under which name (layouts this version
// cannot open are kept in their own file), with the boards' own problem when
// there is one.
TEST_F(StartUpTest, SaysWhichOfItsOwnFilesItSetAside) {
    struct Case {
        const char* what;
        std::map<QString, QByteArray> files;
        // The sentences, each given the name a file was kept under.
        std::vector<std::pair<QString, std::function<QString(const QString&)>>> told;
    };
    const auto layoutsWhole = [](const QString& name) {
        return "Your layouts couldn't be read, so none are shown. The file is kept, unchanged, as \"" + name +
               "\" in Veskar Wendle's folder, so nothing in it is lost.";
    };
    const auto settings = [](const QString& name) {
        return "Your studio settings couldn't be read, so Veskar Wendle uses its usual ones. The file is kept, "
               "unchanged, as \"" + name + "\" in Veskar Wendle's folder, so nothing in it is lost.";
    };
    // Two layouts as a newer version could write them (a base this version
    // does not know) and one without its name.
    std::string newerLayouts = "[";
    for (int n : {1, 2, 3}) {
        SavedLayout layout;
        layout.id = id(60 + n);
        layout.name = "Layout";
        JsonKit::Json j = layout.toJson();
        if (n < 3) j["base"] = "hologram";
        else j.erase("name");
        newerLayouts += (n > 1 ? "," : "") + *JsonKit::dump(j);
    }
    newerLayouts += "]";
    const std::vector<Case> cases{
        {"layouts not JSON", {{"layouts.json", "[{\"name\":"}}, {{"layouts", layoutsWhole}}},
        // Kept in their file, which is therefore not copied aside (no stem).
        {"layouts with two entries that are no layouts",
         {{"layouts.json", "[7, false]"}},
         {{"",
           [](const QString&) {
               return QString("2 of your layouts are damaged, so they aren't shown. They're kept, unchanged, in "
                              "their file.");
           }}}},
        {"layouts of another version and a damaged one",
         {{"layouts.json", QByteArray::fromStdString(newerLayouts)}},
         {{"",
           [](const QString&) {
               return QString("2 of your layouts couldn't be opened by this version of Veskar Wendle, so they aren't "
                              "shown. They're kept safe, unchanged, and open again in a newer version. One of your "
                              "layouts is damaged, so it isn't shown. It's kept, unchanged, in its file.");
           }}}},
        {"settings not JSON", {{"settings.json", "{\"studioName\": "}}, {{"settings", settings}}},
        {"boards, layouts and settings",
         {{"boards.json", "[{\"id\""}, {"layouts.json", "nope"}, {"settings.json", "[]"}},
         {{"boards",
           [](const QString& name) {
               return "Your boards file couldn't be read. It's kept, unchanged, as \"" + name +
                      "\" in Veskar Wendle' folder, so nothing in it is lost.";
           }},
          {"settings", settings},
          {"layouts", layoutsWhole}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model.reset();
        QDir(folder()).removeRecursively();
        QDir().mkdir(folder());
        for (const auto& [name, bytes] : c.files) writeFile(name, bytes);
        WendleModel& m = makeModel();
        QStringList expected;
        for (const auto& [stem, sentence] : c.told) {
            if (stem.isEmpty()) {
                EXPECT_TRUE(QDir(folder()).entryList({"*-unreadable-*.json"}).isEmpty());
                expected << sentence({});
                continue;
            }
            const QStringList kept = QDir(folder()).entryList({stem + "-unreadable-*.json"});
            ASSERT_EQ(kept.size(), 1) << stem.toStdString();
            EXPECT_EQ(readFile(kept.front()), c.files.at(stem + ".json"));
            expected << sentence(kept.front());
        }
        EXPECT_EQ(m.problem(), std::optional<QString>(expected.join("\n\n")));
        EXPECT_TRUE(m.layouts().all().empty());
    }
}

// The shot-list fix-up and the purge of old trash happen before the model is
// handed out, are saved at once, and leave nothing to undo.
TEST_F(StartUpTest, FixesShotListsAndPurgesOldTrashBeforeReturning) {
    Board fix = productionWithoutShotList(1);
    Board blank = board(2);  // no shot list in its layout: left alone
    Board trash = board(3);
    const Date now = time.now;
    trash.trash = std::vector<TrashItem>{trashed(1, now.addingSeconds(-31 * 86400.0)),
                                         trashed(2, now.addingSeconds(-29 * 86400.0))};
    storeBoards({fix, blank, trash});

    WendleModel& m = makeModel();
    const std::vector<Board> saved = storedBoards();
    ASSERT_EQ(saved.size(), 3u);
    ASSERT_EQ(saved[0].sections.size(), 3u);
    EXPECT_EQ(saved[0].sections[1].kind, SectionKind::shots);
    EXPECT_EQ(saved[0].sections[1].title, "Shot list");
    EXPECT_FALSE(saved[0].sections[1].x);
    EXPECT_EQ(saved[0].shots().size(), 6u);
    EXPECT_EQ(saved[0].edited, fix.edited);  // not an edit of the user's
    EXPECT_EQ(saved[1], blank);
    ASSERT_TRUE(saved[2].trash);
    EXPECT_EQ(saved[2].trash->size(), 1u);
    EXPECT_EQ(saved[2].trash->front().id, id(302));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(*m.boards()[i], saved[i]);
    for (int n : {1, 2, 3}) EXPECT_EQ(undoSteps(m, WendleModel::UndoScope::of(id(n))), 0u);
    EXPECT_EQ(undoSteps(m, WendleModel::UndoScope::home()), 0u);
    EXPECT_EQ(m.removals().pending(), std::set<QString>{"P1.jpg"});
}

// A start-up with nothing to fix writes nothing: the boards file stays as it
// was written, byte for byte.
TEST_F(StartUpTest, AStartUpThatFixesNothingSavesNothing) {
    Board done = productionWithoutShotList(1);
    ASSERT_TRUE(addMissingShotList(done));
    storeBoards({done, board(2)});
    const QByteArray before = readFile("boards.json");
    makeModel();
    WendleModel::waitForSaveQueue();
    EXPECT_EQ(readFile("boards.json"), before);
    EXPECT_EQ(model->boards().size(), 2u);
}

// This computer's id is kept as stored only when it is 32 hexadecimal digits
// (upper case comes back lower-cased, the stored text left as it is); any
// other text, one with a line break after the digits too, gives way to a
// fresh id, which is stored.
TEST_F(StartUpTest, ThisComputersIdIsKeptOnlyWhenItIsThirtyTwoHexDigits) {
    const QString digits = "0123456789abcdef0123456789abcdef";
    const QRegularExpression fresh(QRegularExpression::anchoredPattern("[0-9a-f]{32}"));
    struct Case {
        QString stored;
        bool kept;
    };
    const std::vector<Case> cases{
        {digits.toUpper(), true},
        {digits.left(31), false},
        {digits.left(31) + u'g', false},
        {digits + u'\n', false},
        {u'\n' + digits, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        QSettings().setValue(QStringLiteral("wendleMacID"), c.stored);
        const QString id = WendleModel(nullptr).macID();
        const QString after = QSettings().value(QStringLiteral("wendleMacID")).toString();
        if (c.kept) {
            EXPECT_EQ(id, c.stored.toLower());
            EXPECT_EQ(after, c.stored);
        } else {
            EXPECT_TRUE(fresh.match(id).hasMatch()) << id.toStdString();
            EXPECT_NE(id, digits);
            EXPECT_EQ(after, id);
        }
    }
    QSettings().remove(QStringLiteral("wendleMacID"));
}

// The program's model: on a folder of the data home it saves after a delay
// and starts the jobs; on a refused folder it runs on a temporary store; when
// not even that can be made it stays empty and says so, and the process goes on.
TEST_F(StartUpTest, LiveModelOnItsFolderOnATemporaryOneAndOnNone) {
    const QString name = "veskar wendle " + QUuid::createUuid().toString(QUuid::Id128);
    const QString home = Platform::dataHome() + u'/' + name;
    QDir().mkpath(home);
    Storage(home, Platform::dataHome()).saveBoards({productionWithoutShotList(1)});
    Storage(home, Platform::dataHome())
        .saveSwitchOffs({PendingSwitchOff(PendingSwitchOff::Kind::phoneLink, id(1), id(1), time.now)});
    auto asked = std::make_shared<std::atomic<int>>(0);
    auto keyAsked = std::make_shared<std::atomic<int>>(0);  // the first step of looking for waiting boards
    {
        WendleModel::Setup withServer = setup();
        withServer.handoffLock = [keyAsked]() -> std::optional<HandoffLock> {
            ++*keyAsked;
            return std::nullopt;
        };
        withServer.shareServer = [asked] {
            return ShareServer(QUrl("https://share.example"), true, [asked](const ShareServer::Request&) {
                ++*asked;
                return ShareServer::Reply{204, {}, false};
            });
        };
        auto live = WendleModel::live(name, std::move(withServer));
        EXPECT_EQ(live->sharing().switchOffs().switchingOff().size(), 1u);
        EXPECT_EQ(Storage(home, Platform::dataHome()).loadBoards().front().sections.size(), 3u);  // saved already
        EXPECT_EQ(live->saveDelay(), 0.5);
        EXPECT_TRUE(live->liveLinks());
        EXPECT_TRUE(live->photosInBackground());
        EXPECT_EQ(live->problem(), std::nullopt);
        live->sharing().finishSettingWrites();  // written off the GUI thread
        EXPECT_EQ(QSettings().value(QStringLiteral("shareServerHost")), QStringLiteral("share.example"));
        EXPECT_TRUE(waitFor([&] { return keyAsked->load() == 1 && !live->handoff().checkingOtherMac(); }));
        live->appDidBecomeActive();
        EXPECT_TRUE(waitFor([&] { return keyAsked->load() == 2; }));
        EXPECT_TRUE(waitFor([&] { return live->sharing().switchOffs().switchingOff().empty(); }));  // retried at start
        EXPECT_EQ(asked->load(), 1);
        EXPECT_EQ(live->macID().size(), 32);
        EXPECT_EQ(live->macID(), WendleModel(nullptr).macID());  // kept in the settings
    }
    QDir(home).removeRecursively();

    auto refused = WendleModel::live("not veskar", setup());
    ASSERT_TRUE(refused->storage());
    EXPECT_TRUE(refused->storage()->root().contains("/veskar-wendle-"));
    EXPECT_EQ(refused->problem(), "Veskar Wendle couldn't make its folder, so nothing will be kept after you quit.");
    EXPECT_EQ(refused->saveDelay(), 0);
    EXPECT_FALSE(refused->liveLinks());
    refused->setBoards({std::make_shared<const Board>(board(1))});
    refused->boardsChanged();  // saved at once
    EXPECT_EQ(Storage(refused->storage()->root(), QFileInfo(refused->storage()->root()).path()).loadBoards().size(), 1u);
    QDir(refused->storage()->root()).removeRecursively();

    const QByteArray tmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", "/dev/null/nowhere");
    auto none = WendleModel::live("not veskar", setup());
    qputenv("TMPDIR", tmp);
    EXPECT_FALSE(none->storage());
    EXPECT_TRUE(none->boards().empty());
    EXPECT_TRUE(none->problem()->startsWith("Veskar Wendle couldn't make a folder for its boards"));
    none->appWillTerminate();
    EXPECT_FALSE(none->saveFailed());
}

// Boards another program has open (on another computer sharing the home
// folder, or one the one-program check did not see): the model runs on a
// temporary store and says why, and nothing it saves, up to its quit, writes
// over what that program keeps.
TEST_F(StartUpTest, BoardsAnotherProgramHasOpenAreNeverWrittenOver) {
    const QString name = "veskar wendle " + QUuid::createUuid().toString(QUuid::Id128);
    const QString home = Platform::dataHome() + u'/' + name;
    QDir().mkpath(home);
    Storage(home, Platform::dataHome()).saveBoards({board(1)});
    const auto bytes = [&] {
        QFile file(home + "/boards.json");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray theirs = bytes();
    QProcess other;
    other.start(VESKAR_STORE_HELPER, {home, Platform::dataHome()});
    while (!other.canReadLine() && other.waitForReadyRead(30000)) {
    }
    ASSERT_EQ(other.readLine().trimmed(), "open");

    auto live = WendleModel::live(name, setup());
    ASSERT_TRUE(live->storage());
    EXPECT_NE(live->storage()->root(), home);
    EXPECT_TRUE(live->boards().empty());
    EXPECT_EQ(live->problem(), "Your boards are open in another Veskar, on this computer or on one that shares your "
                               "home folder, so this one can't open them, and nothing made here is kept after you "
                               "quit. Quit the other Veskar, then open this one again.");
    live->createBoard("Mine", "", LayoutKind::blank);
    live->appWillTerminate();
    EXPECT_EQ(bytes(), theirs);
    other.closeWriteChannel();
    EXPECT_TRUE(other.waitForFinished());
    QDir(live->storage()->root()).removeRecursively();
    QDir(home).removeRecursively();
}

// A store read ahead (off the GUI thread, in the program) gives the model made
// over it what it read, whatever the files hold by then, and the damage it
// found is told as when the model reads the files itself: a boards file set
// aside and restored, one that cannot be read (saves then refused), damaged
// layouts and studio settings.
TEST_F(StartUpTest, AStoreReadAheadGivesTheModelWhatItReadAndTellsItsDamageAsEver) {
    const QByteArray good = fileOf({boardJson(1), boardJson(2)});
    const auto setAside = [this](const QString& stem) {
        return QDir(folder()).entryList({stem + "-unreadable-*.json"}).value(0);
    };
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::vector<int> boards;
        std::function<QString()> told;  // after the read; empty text: nothing told
    };
    QString restoredFrom;  // when the backup the boards came from was saved
    const std::vector<Case> cases{
        {"clean",
         [&] {
             writeFile("boards.json", good);
             StudioSettings studio;
             studio.studioName = "North";
             SavedLayout layout;
             layout.id = id(50);
             layout.name = "Kept";
             openStore()->saveSettings(studio);
             openStore()->saveLayouts({layout});
             openStore()->saveSwitchOffs({PendingSwitchOff(PendingSwitchOff::Kind::phoneLink, id(1), id(1), time.now)});
         },
         {1, 2}, [] { return QString(); }},
        {"set aside, backup read",
         [&] {
             writeFile("boards.json", "not json");
             writeFile("boards.json.bak", good);
             const Date saved = Date::fromQDateTime(QFileInfo(folder() + "/boards.json.bak").lastModified());
             restoredFrom = Summary::dayWord(saved, Date::now()) + " at " + Summary::timeOfDay(saved);
         },
         {1, 2},
         [&] {
             return "Your boards file was damaged, so Veskar Wendle opened the copy saved " + restoredFrom +
                    ". The damaged file is kept, unchanged, as \"" + setAside("boards") + "\".";
         }},
        {"layouts and settings damaged",
         [&] {
             writeFile("layouts.json", "nope");
             writeFile("settings.json", "[]");
         },
         {},
         [&] {
             return "Your studio settings couldn't be read, so Veskar Wendle uses its usual ones. The file is kept, "
                    "unchanged, as \"" + setAside("settings") + "\" in Veskar Wendle's folder, so nothing in it is "
                    "lost.\n\nYour layouts couldn't be read, so none are shown. The file is kept, unchanged, as \"" +
                    setAside("layouts") + "\" in Veskar Wendle's folder, so nothing in it is lost.";
         }},
        {"unreadable bytes", [&] { QDir().mkpath(folder() + "/boards.json"); }, {},
         boardsUnreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshFolder(c.arrange);
        store = openStore();
        store->readAhead();
        const QString told = c.told();
        // What is on the disk now is not what the model starts with.
        QDir(folder() + "/boards.json").removeRecursively();
        for (const char* name : {"settings.json", "layouts.json", "switching-off.json"}) QFile::remove(folder() + '/' + name);
        writeFile("boards.json", fileOf({boardJson(7)}));

        model = std::make_unique<WendleModel>(store, setup());
        EXPECT_EQ(idsOf(*model), idsOf(c.boards));
        EXPECT_EQ(model->problem(), told.isEmpty() ? std::nullopt : std::optional<QString>(told));
        const bool clean = c.what == std::string("clean");
        EXPECT_EQ(model->settings().studioName, clean ? "North" : "");
        EXPECT_EQ(model->layouts().all().size(), clean ? 1u : 0u);
        EXPECT_EQ(model->sharing().switchOffs().switchingOff().size(), clean ? 1u : 0u);
    }
    // The boards that could not be read are still not written over by a save.
    model->setBoards({std::make_shared<const Board>(board(9))});
    model->boardsChanged();
    EXPECT_TRUE(model->saveFailed());
    EXPECT_EQ(readFile("boards.json"), fileOf({boardJson(7)}));
    model->appWillTerminate();
}

// A card inside a card the board does not hold, inside itself, inside a card
// that is no column, or a column inside any card, would be on no screen: read
// from a damaged or hand-edited file, it lies on the board where its own place
// puts it, and is saved so with the next change. Cards in a column that is
// there stay in it.
TEST_F(StartUpTest, ACardInACardThatIsNotThereLiesOnTheBoard) {
    struct Case {
        const char* name;
        int card;
        FreeKind kind;
        std::optional<int> parent;
        bool staysInside;
    };
    const Case cases[] = {
        {"a column lying on the board", 10, FreeKind::column, std::nullopt, false},
        {"a note in that column", 11, FreeKind::note, 10, true},
        {"a note in a card that is gone", 12, FreeKind::note, 99, false},
        {"a note in itself", 13, FreeKind::note, 13, false},
        {"a column in itself", 14, FreeKind::column, 14, false},
        {"a note in the column that was in itself", 15, FreeKind::note, 14, true},
        {"a note lying on the board", 16, FreeKind::note, std::nullopt, false},
        {"a note in a note", 17, FreeKind::note, 16, false},
        {"a picture in a note", 18, FreeKind::image, 16, false},
        {"a column in a column", 19, FreeKind::column, 10, false},
        {"a note in the column that was in a column", 20, FreeKind::note, 19, true},
        {"a column in the column inside it", 21, FreeKind::column, 22, false},
        {"a column in the column it holds", 22, FreeKind::column, 21, false},
        {"a note in one of the columns that were in each other", 23, FreeKind::note, 21, true},
    };
    Board b = board(1);
    for (const Case& c : cases) {
        FreeCard card(id(c.card), c.kind, 1000.0 * c.card, 500, 200);
        if (c.parent) card.parent = id(*c.parent);
        b.free.push_back(card);
    }
    storeBoards({b});

    WendleModel& m = makeModel();
    const auto handle = m.boardHandle(id(1));
    ASSERT_TRUE(handle);
    const Board& shown = *handle;
    ASSERT_EQ(shown.free.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const FreeCard& card = shown.free[i];
        EXPECT_EQ(card.parent, c.staysInside ? std::optional(id(*c.parent)) : std::nullopt);
        // Only a card lying on the board is found where it lies.
        EXPECT_EQ(FreeLayout::cardAt({card.x + 5, card.y + 5}, shown.free, {}), c.staysInside
                                                                                   ? std::nullopt
                                                                                   : std::optional(card.id));
    }

    m.update(id(1), [](Board& board) { board.title = QStringLiteral("Saved"); });
    m.saveAndWait();
    const std::vector<Board> saved = storedBoards();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].free, shown.free);
}

// Two shots of a stored board sharing an id: the first keeps it, each later
// one takes a fresh id of its own, and the file holds them so after the next
// change. Shots of another board may hold the same ids.
TEST_F(StartUpTest, ShotsSharingAnIdEachHaveTheirOwn) {
    const auto shot = [](int n, const char* summary) {
        Shot s = Board::blankShot();
        s.id = id(n);
        s.summary = summary;
        return s;
    };
    Board b = board(1), other = board(2);
    b.scenes = {ShotScene{id(80), "Kitchen", "", "", {shot(81, "Hands"), shot(81, "Yard"), shot(82, "Door")}},
                ShotScene{id(90), "Hall", "", "", {shot(81, "Stairs"), shot(83, "Coat")}}};
    other.scenes = {ShotScene{id(91), "Porch", "", "", {shot(81, "Steps"), shot(82, "Bell")}}};
    storeBoards({b, other});

    WendleModel& m = makeModel();
    const auto handle = m.boardHandle(id(1));
    ASSERT_TRUE(handle);
    std::vector<QUuid> ids;
    std::vector<QString> summaries;
    for (const ShotScene& scene : handle->scenes)
        for (const Shot& s : scene.shots) {
            ids.push_back(s.id);
            summaries.push_back(s.summary);
        }
    EXPECT_EQ(summaries, (std::vector<QString>{"Hands", "Yard", "Door", "Stairs", "Coat"}));
    ASSERT_EQ(ids.size(), 5u);
    EXPECT_EQ(ids[0], id(81));
    EXPECT_EQ(ids[2], id(82));
    EXPECT_EQ(ids[4], id(83));
    EXPECT_EQ(QSet<QUuid>(ids.begin(), ids.end()).size(), 5) << "every shot its own id";
    EXPECT_EQ(m.boardHandle(id(2))->scenes, other.scenes);

    m.update(id(1), [](Board& board) { board.title = QStringLiteral("Saved"); });
    m.saveAndWait();
    const std::vector<Board> saved = storedBoards();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].scenes, handle->scenes);
}

// Two scenes of a stored board sharing an id: the first keeps it, the later
// one takes a fresh id of its own, its shots keeping theirs; what is done to
// either scene touches only it, and the file holds them so after that change.
TEST_F(StartUpTest, ScenesSharingAnIdEachHaveTheirOwn) {
    Shot hands = Board::blankShot(), yard = Board::blankShot(), coat = Board::blankShot();
    hands.id = id(81);
    yard.id = id(82);
    coat.id = id(83);
    Board b = board(1);
    b.scenes = {ShotScene{id(80), "Kitchen", "", "", {hands}}, ShotScene{id(80), "Yard", "", "", {yard}},
                ShotScene{id(80), "Hall", "", "", {coat}}};
    storeBoards({b});

    WendleModel& m = makeModel();
    const auto titles = [&] {
        std::vector<QString> out;
        for (const ShotScene& s : m.boardHandle(id(1))->scenes) out.push_back(s.title);
        return out;
    };
    const std::vector<ShotScene> scenes = m.boardHandle(id(1))->scenes;
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(scenes[0].id, id(80));
    EXPECT_EQ(QSet<QUuid>({scenes[0].id, scenes[1].id, scenes[2].id}).size(), 3) << "every scene its own id";
    EXPECT_EQ(scenes[1].shots, b.scenes[1].shots);

    m.shots().updateScene(scenes[1].id, id(1), [](ShotScene& s) { s.title = QStringLiteral("Garden"); });
    EXPECT_EQ(titles(), (std::vector<QString>{"Kitchen", "Garden", "Hall"}));
    m.shots().removeScene(scenes[2].id, id(1));
    EXPECT_EQ(titles(), (std::vector<QString>{"Kitchen", "Garden"}));
    EXPECT_EQ(m.boardHandle(id(1))->shots().size(), 2u);

    m.saveAndWait();
    const std::vector<Board> saved = storedBoards();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].scenes, m.boardHandle(id(1))->scenes);
}
