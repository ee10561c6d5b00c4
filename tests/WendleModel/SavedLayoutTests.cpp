#include "CardsInNoColumn.h"
#include "Harness.h"
#include "Support/TestVolumes.h"
#include "WendleModel/Documents/SaveQueue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <future>
#include <set>

using namespace wendle;
using namespace WendleHarness;

namespace {

QUuid uid(int n) { return QUuid(QStringLiteral("10000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'))); }

// A board of layout production with a hero section whose two video boxes sit
// one over the other, a budget with figures, a shot list section without a
// stored frame, and cards: a column holding a note, a picture holding a
// note, a free note, and lines between them.
Board arranged() {
    Board b = board(1);
    b.layout = LayoutKind::production;
    BoardSection hero(uid(1), SectionKind::hero, "Hero");
    hero.x = 100;
    hero.y = 50;
    hero.width = 600;
    hero.height = 400;
    hero.items = {MediaItem{}};
    hero.text = {{"goal", "Sell apples"}};
    hero.boxes = std::map<QString, BoxFrame>{{"video:/a.mov", {100, 100, 200, 100, 4}},
                                             {"video:/b.mov", {100, 220, 200, 100, 5}},
                                             {"goal", {10, 10, 50, 20, 2}}};
    BoardSection budget(uid(2), SectionKind::budget, "Budget");
    budget.x = 800;
    budget.y = 50;
    budget.width = 500;
    budget.height = 300;
    Budget money = Budget::starting();
    money.total = 9000;
    money.columns.push_back(BudgetColumn("note", BudgetColumn::Kind::text, QStringLiteral("Note")));
    money.lines = {BudgetLine(uid(20), {{"item", "Camera"}}, 1200, std::nullopt, std::nullopt)};
    money.currency = QStringLiteral("EUR");
    budget.budget = money;
    b.sections = {hero, budget, BoardSection(uid(3), SectionKind::shots, "Shots")};

    FreeCard column(uid(10), FreeKind::column, 0, 1200);
    FreeCard inColumn(uid(11), FreeKind::note, 0, 0);
    inColumn.parent = uid(10);
    FreeCard picture(uid(12), FreeKind::image, 400, 1200);
    FreeCard pictureInColumn(uid(13), FreeKind::image, 0, 0);
    pictureInColumn.parent = uid(10);
    FreeCard loose(uid(14), FreeKind::heading, 800, 1200);
    b.free = {column, inColumn, picture, pictureInColumn, loose};
    b.lines = {Line(uid(30), uid(14), uid(12), 0, 0, 1, 1),          // to a picture: dropped
               Line(uid(31), uid(11), uid(14), 0, 0, 1, 1),          // between kept cards
               Line(uid(32), std::nullopt, std::nullopt, 0, 0, 1, 1),  // free ends
               Line(uid(33), uid(13), std::nullopt, 0, 0, 1, 1)};    // from the dropped picture
    ShotScene scene{uid(40), "Day", {}, {}, {Board::blankShot()}};
    b.scenes = {scene};
    return b;
}

class SavedLayoutTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        storeBoards({arranged()});
        makeModel();
    }
    // Every id a board holds, of sections, cards, lines, scenes and shots.
    static std::set<QUuid> idsOf(const Board& b) {
        std::set<QUuid> out;
        for (const auto& s : b.sections) out.insert(s.id);
        for (const auto& c : b.free) out.insert(c.id);
        for (const auto& l : b.lines) out.insert(l.id);
        for (const auto& sc : b.scenes) {
            out.insert(sc.id);
            for (const auto& shot : sc.shots) out.insert(shot.id);
        }
        return out;
    }
    // The model anew, its store in a folder on `volume` holding the arranged
    // board: the folder.
    QString modelOn(const TestVolumes::Volume& volume) {
        const QString root = volume.mountPoint() + "/veskar wendle";
        QDir().mkdir(root);
        Storage(root, volume.mountPoint()).saveBoards({arranged()});
        model.reset();
        store = std::make_shared<Storage>(root, volume.mountPoint());
        model = std::make_unique<WendleModel>(store, setup());
        return root;
    }
    // The list's writes on the save queue have ended and their failures are said.
    static void written() {
        SaveQueue::pool().waitForDone();
        QCoreApplication::processEvents();
    }
};

TEST_F(SavedLayoutTest, ABoardIsKeptAsItsArrangementWithoutItsContent) {
    const auto saved = model->layouts().saveLayout(id(1), "Launch look");
    ASSERT_TRUE(saved);
    ASSERT_EQ(model->layouts().all().size(), 1u);
    const SavedLayout& layout = model->layouts().all().front();
    EXPECT_EQ(layout.id, *saved);
    EXPECT_EQ(layout.name, "Launch look");
    EXPECT_EQ(layout.created, time.now);
    EXPECT_EQ(layout.base, LayoutKind::production);

    ASSERT_EQ(layout.sections.size(), 3u);
    const BoardSection& hero = layout.sections[0];
    EXPECT_NE(hero.id, uid(1));
    EXPECT_TRUE(hero.items.empty());
    EXPECT_TRUE(hero.text.empty());
    const std::map<QString, BoxFrame> heroBoxes{{"goal", {10, 10, 50, 20, 2}}, {"video", {100, 100, 200, 220, std::nullopt}}};
    EXPECT_EQ(hero.boxes, heroBoxes);
    EXPECT_EQ(std::tuple(hero.x, hero.y, hero.width, hero.height),
              std::tuple(std::optional(100.0), std::optional(50.0), std::optional(600.0), std::optional(400.0)));

    const Budget& money = *layout.sections[1].budget;
    EXPECT_FALSE(money.total);
    EXPECT_EQ(money.columns, arranged().sections[1].budget->columns);
    EXPECT_EQ(money.currency, std::optional<QString>("EUR"));
    ASSERT_EQ(money.lines.size(), 3u);
    for (const BudgetLine& line : money.lines) EXPECT_EQ(line, BudgetLine(line.id, {}, std::nullopt, std::nullopt, std::nullopt));

    // The shot list section had no frame of its own: it keeps the one it is drawn with.
    const BoardSection& shots = layout.sections[2];
    EXPECT_TRUE(shots.x && shots.y && shots.width && shots.height);

    std::vector<QUuid> cards, lines;
    for (const FreeCard& c : layout.free) cards.push_back(c.id);
    for (const Line& l : layout.lines) lines.push_back(l.id);
    EXPECT_EQ(cards, (std::vector<QUuid>{uid(10), uid(11), uid(14)}));
    EXPECT_EQ(lines, (std::vector<QUuid>{uid(31), uid(32)}));

    // Written at once, and a second save under the same name is a second layout.
    const auto again = model->layouts().saveLayout(id(1), "Launch look");
    ASSERT_TRUE(again);
    EXPECT_NE(*again, *saved);
    written();
    EXPECT_EQ(openStore()->loadLayouts(), model->layouts().all());
}

TEST_F(SavedLayoutTest, BoardsFromALayoutShareNoIdAndStartTheirShotListByItsSections) {
    const QUuid withShots = *model->layouts().saveLayout(id(1), "With shots");
    model->update(id(1), [](Board& b) { b.sections.pop_back(); });
    const QUuid withoutShots = *model->layouts().saveLayout(id(1), "No shots");

    const auto first = model->layouts().createBoard("Apples", "Acme", withShots);
    const auto second = model->layouts().createBoard("Pears", "", withShots);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(model->screen(), WendleModel::Screen::board(*second));
    EXPECT_EQ(model->projects().front()->id, *second);
    const Board a = *model->board(*first), b = *model->board(*second);
    EXPECT_EQ(std::tuple(a.title, a.client, a.layout), std::tuple(QString("Apples"), QString("Acme"), LayoutKind::production));
    ASSERT_EQ(a.scenes.size(), 1u);
    EXPECT_EQ(a.scenes[0].title, "Scene 1");
    ASSERT_EQ(a.scenes[0].shots.size(), 6u);
    EXPECT_EQ(a.scenes[0].shots[5].number, "6");
    EXPECT_EQ(a.scenes[0].shots[5].lens, "35mm");
    ASSERT_EQ(a.sections[1].budget->lines.size(), 3u);

    // The note in the column still sits in the column, under their new ids.
    ASSERT_EQ(a.free.size(), 3u);
    EXPECT_EQ(a.free[1].parent, std::optional(a.free[0].id));
    EXPECT_EQ(a.lines[0].from, std::optional(a.free[1].id));
    EXPECT_EQ(a.lines[0].to, std::optional(a.free[2].id));

    std::set<QUuid> layoutIds;
    for (const SavedLayout& l : model->layouts().all()) {
        for (const auto& s : l.sections) layoutIds.insert(s.id);
        for (const auto& c : l.free) layoutIds.insert(c.id);
        for (const auto& line : l.lines) layoutIds.insert(line.id);
    }
    for (const QUuid& one : idsOf(a)) {
        EXPECT_FALSE(idsOf(b).count(one));
        EXPECT_FALSE(layoutIds.count(one));
    }

    // Without a shot list section a production layout starts a blank board.
    const Board c = *model->board(*model->layouts().createBoard("", "", withoutShots));
    EXPECT_EQ(c.layout, LayoutKind::blank);
    ASSERT_EQ(c.scenes.size(), 1u);
    EXPECT_TRUE(c.scenes[0].shots.empty());

    model->setScreen(WendleModel::Screen::home());
    model->undo();
    EXPECT_FALSE(model->board(c.id));
}

// A layout read from its file that puts a card inside itself, inside a card
// that is no column, or a column inside any card, gives a board with that card
// lying on it, to be seen; a card in a column of the layout stays in it.
TEST_F(SavedLayoutTest, ABoardFromALayoutHasNoCardInsideItself) {
    SavedLayout layout;
    layout.id = uid(90);
    layout.name = "Hand-made";
    layout.created = time.now;
    FreeCard column(uid(91), FreeKind::column, 0, 0), inside(uid(92), FreeKind::note, 0, 0),
        inItself(uid(93), FreeKind::note, 800, 0), columnInItself(uid(94), FreeKind::column, 400, 0);
    inside.parent = column.id;
    inItself.parent = inItself.id;
    columnInItself.parent = columnInItself.id;
    layout.free = {column, inside, inItself, columnInItself};
    for (const FreeCard& card : cardsInNoColumn(uid, 95, 93, 91)) layout.free.push_back(card);
    model.reset();
    openStore()->saveLayouts({layout});
    makeModel();
    ASSERT_EQ(model->layouts().all().size(), 1u);

    const auto made = model->layouts().createBoard("From the file", "", uid(90));
    ASSERT_TRUE(made);
    const auto board = model->boardHandle(*made);
    ASSERT_TRUE(board);
    ASSERT_EQ(board->free.size(), 11u);
    EXPECT_EQ(board->free[1].parent, board->free[0].id);
    EXPECT_EQ(board->free[7].parent, board->free[6].id);
    EXPECT_EQ(board->free[10].parent, board->free[9].id);
    for (std::size_t i : {0u, 2u, 3u, 4u, 5u, 6u, 8u, 9u}) EXPECT_EQ(board->free[i].parent, std::nullopt) << i;
}

TEST_F(SavedLayoutTest, UnknownIdsChangeNothing) {
    const std::size_t boards = model->boards().size();
    EXPECT_FALSE(model->layouts().saveLayout(id(99), "Nothing"));
    EXPECT_FALSE(QFile::exists(folder() + "/layouts.json"));
    EXPECT_FALSE(model->layouts().createBoard("x", "", uid(99)));
    EXPECT_EQ(model->boards().size(), boards);
    EXPECT_EQ(model->screen(), WendleModel::Screen::home());

    // Deleting an unknown layout writes the list again all the same.
    model->layouts().deleteLayout(uid(99));
    written();
    EXPECT_TRUE(QFile::exists(folder() + "/layouts.json"));
    EXPECT_FALSE(model->problem());
}

// The file is written on the save queue, never by the GUI thread: while the
// queue is busy, saving and removing return at once and the file waits; then
// the list as it was last is written.
TEST_F(SavedLayoutTest, TheListIsWrittenOnTheSaveQueue) {
    std::promise<void> release;
    const std::shared_future<void> held = release.get_future().share();
    const QFuture<void> busy = QtConcurrent::run(&SaveQueue::pool(), [held] { held.wait(); });
    const QUuid kept = *model->layouts().saveLayout(id(1), "Kept");
    const QUuid gone = *model->layouts().saveLayout(id(1), "Gone");
    model->layouts().deleteLayout(gone);
    EXPECT_FALSE(QFile::exists(folder() + "/layouts.json"));
    release.set_value();
    written();
    const std::vector<SavedLayout> stored = openStore()->loadLayouts();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().id, kept);
    EXPECT_FALSE(model->problem());
}

// A layouts file that could not be read (here a link in its place, which the
// store does not follow) shows no layouts, and says why at start rather than
// look as though there were none; saving one is refused and said rather than
// writing a new list over it.
TEST_F(SavedLayoutTest, ALayoutsFileThatCouldNotBeReadIsNotWrittenOver) {
    model.reset();
    store.reset();
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString theirs = elsewhere.filePath("layouts.json");
    QFile file(theirs);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("the user's layouts") > 0);
    file.close();
    ASSERT_TRUE(QFile::link(theirs, folder() + "/layouts.json"));
    makeModel();
    EXPECT_TRUE(model->layouts().all().empty());
    EXPECT_EQ(model->problem(), std::optional<QString>("Your layouts couldn't be read, so none are shown. Their file is "
                                                       "kept as it is, and Veskar Wendle writes nothing over it until it "
                                                       "can be read again."));

    ASSERT_TRUE(model->layouts().saveLayout(id(1), "New"));
    written();
    EXPECT_EQ(model->problem(), std::optional<QString>("That layout couldn't be saved: the layouts file couldn't be "
                                                       "read, so it isn't written over."));
    EXPECT_EQ(QFileInfo(folder() + "/layouts.json").symLinkTarget(), theirs);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "the user's layouts");
}

// On a real full disk: each failed write is said with why, the list in memory
// keeps the change, and the next write once there is room stores all of it.
TEST_F(SavedLayoutTest, AFullDiskIsSaidAndNothingIsLost) {
    TestVolumes::Volume volume(TestVolumes::Volume::Type::tmpfs);
    if (!volume.ok()) GTEST_SKIP() << volume.skipReason().toStdString();
    const QString root = modelOn(volume);
    const QUuid first = *model->layouts().saveLayout(id(1), "First");
    written();

    QFile filler(volume.mountPoint() + "/filler");
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(64 * 1024, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    const QUuid second = *model->layouts().saveLayout(id(1), "Second");
    written();
    EXPECT_EQ(model->problem(), std::optional<QString>("That layout couldn't be saved: No space left on device."));
    model->layouts().deleteLayout(first);
    written();
    EXPECT_EQ(model->problem(), std::optional<QString>("That layout couldn't be removed: No space left on device."));
    ASSERT_EQ(model->layouts().all().size(), 1u);
    EXPECT_EQ(model->layouts().all().front().id, second);
    ASSERT_EQ(Storage(root, volume.mountPoint()).loadLayouts().size(), 1u);
    EXPECT_EQ(Storage(root, volume.mountPoint()).loadLayouts().front().id, first);

    filler.resize(0);
    filler.close();
    model->setProblem(std::nullopt);
    const QUuid third = *model->layouts().saveLayout(id(1), "Third");
    written();
    EXPECT_FALSE(model->problem());
    std::vector<QUuid> stored;
    for (const SavedLayout& l : Storage(root, volume.mountPoint()).loadLayouts()) stored.push_back(l.id);
    EXPECT_EQ(stored, (std::vector<QUuid>{second, third}));
    model.reset();
    store.reset();
}

// A layouts folder that cannot be written (its volume turned read-only):
// the save is said refused with the store's reason, the layout stays listed
// and the board it came from is as it was.
TEST_F(SavedLayoutTest, AFolderThatCannotBeWrittenIsSaidWithWhy) {
    TestVolumes::Volume volume(TestVolumes::Volume::Type::tmpfs);
    if (!volume.ok()) GTEST_SKIP() << volume.skipReason().toStdString();
    const QString root = modelOn(volume);
    const std::optional<Board> before = model->board(id(1));
    ASSERT_TRUE(before);
    ASSERT_EQ(::mount(nullptr, QFile::encodeName(volume.mountPoint()).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                      nullptr),
              0)
        << std::strerror(errno);

    const std::optional<QUuid> saved = model->layouts().saveLayout(id(1), "Kept");
    written();
    EXPECT_EQ(model->problem(), std::optional<QString>("That layout couldn't be saved: Read-only file system."));
    ASSERT_EQ(model->layouts().all().size(), 1u);
    EXPECT_EQ(model->layouts().all().front().id, saved);
    EXPECT_EQ(model->board(id(1)), before);
    EXPECT_FALSE(QFileInfo::exists(root + "/layouts.json"));
    model.reset();
    store.reset();
}

}  // namespace
