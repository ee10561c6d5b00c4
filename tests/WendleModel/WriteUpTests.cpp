// The write-up of a box: the notes the writer is given, the project it is told
// of, the text taken into the box as one undo step of its own, and the writer
// stopped, and its late answer dropped, once its job has gone.
#include "Harness.h"
#include "Support/ScriptedWriter.h"

#include "WendleCore/Writing/HouseStyleFields.h"
#include "WendleCore/Writing/HouseStylePrompts.h"
#include "WendleModel/Studio/StudioChanges.h"
#include "WendleModel/WendleWords.h"
#include "WendleModel/WriteUps/BoardWriteUps.h"

using namespace wendle;
using namespace WendleHarness;
using TestWriting::ScriptedWriter;

namespace {

const QString kGoal = QStringLiteral("goal");
const QString kWants = QStringLiteral("wants");
const QString kNotes = QStringLiteral("ferro bakery new city store, 4am bakers, hero film + bts");

class WriteUpTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        writer = std::make_shared<ScriptedWriter>();
        Board b = board(1);
        b.title = QStringLiteral("Launch film");
        b.client = QStringLiteral("Ferro Bakery");
        b.sections = {BoardSection(id(61), SectionKind::brief, QStringLiteral("Brief"), {},
                                   {{kGoal, QStringLiteral("  ") + kNotes + QStringLiteral("\n\n")},
                                    {kWants, QStringLiteral("warm light\nreal bakers")}})};
        storeBoards({b});
        store = openStore();
        WendleModel::Setup s = setup();
        s.writer = writer;
        model = std::make_unique<WendleModel>(store, std::move(s));
    }
    void TearDown() override {
        writer->releaseAll();
        ModelTest::TearDown();
    }
    BoardWriteUps& writeUps() const { return model->writeUps(); }
    const std::optional<WriteUpJob>& job() const { return writeUps().writeUp(); }
    void start(const QString& key = kGoal) { writeUps().startWriteUp(id(1), id(61), key); }
    QString text(const QString& key) const {
        const BoardSection& s = model->boardHandle(id(1))->sections.front();
        return s.text.count(key) ? s.text.at(key) : QString();
    }
    std::size_t steps() const { return undoSteps(*model, WendleModel::UndoScope::of(id(1))); }
    // Until the job in `writeUp` has stopped working.
    bool waitForAnswer() { return waitFor([this] { return job() && !job()->working; }); }

    std::shared_ptr<ScriptedWriter> writer;
};

}  // namespace

TEST_F(WriteUpTest, BlankNotesStartNothingAndTheWriterGetsTheBoxsNotesTrimmed) {
    model->update(id(1), [](Board& b) { b.sections.front().text[QStringLiteral("tone")] = QStringLiteral(" \n\t \n"); });
    const std::size_t before = steps();
    for (const auto& [section, key] : {std::pair{id(61), QStringLiteral("tone")}, std::pair{id(61), QStringLiteral("kit")},
                                       std::pair{id(99), kGoal}}) {
        writeUps().startWriteUp(id(1), section, key);
        EXPECT_FALSE(job()) << key.toStdString();
    }
    writeUps().startWriteUp(id(98), id(61), kGoal);
    EXPECT_FALSE(job());
    EXPECT_EQ(writer->callCount(), 0u);

    writer->hold();
    start();
    ASSERT_TRUE(job());
    EXPECT_TRUE(job()->working);
    EXPECT_EQ(job()->notes, kNotes);
    EXPECT_EQ(job()->key, kGoal);
    EXPECT_EQ(job()->field, HouseStyle::field(kGoal, SectionKind::brief));
    EXPECT_FALSE(job()->result);
    ASSERT_TRUE(waitFor([this] { return writer->holding() == 1; }));
    const ScriptedWriter::Call call = writer->calls().front();
    EXPECT_EQ(call.notes, kNotes);
    EXPECT_EQ(call.field.key, kGoal);
    // Starting changes nothing on the board.
    EXPECT_EQ(text(kGoal), QStringLiteral("  ") + kNotes + QStringLiteral("\n\n"));
    EXPECT_EQ(steps(), before);

    writer->release(QStringLiteral("A hero film for the new city store."));
    ASSERT_TRUE(waitForAnswer());
    EXPECT_EQ(job()->result, QStringLiteral("A hero film for the new city store."));
    EXPECT_FALSE(job()->failed);
}

TEST_F(WriteUpTest, TheProjectIsTheTitleForTheClientLeavingOutWhatIsEmpty) {
    const struct {
        QString title, client, project;
    } cases[] = {
        {QStringLiteral("Launch film"), QStringLiteral("Ferro Bakery"), QStringLiteral("Launch film for Ferro Bakery")},
        {QStringLiteral("Launch film"), QString(), QStringLiteral("Launch film")},
        {QString(), QStringLiteral("Ferro Bakery"), QStringLiteral("Ferro Bakery")},
        {QString(), QString(), QString()},
        {QStringLiteral("   "), QString(), QStringLiteral("   ")},
    };
    model->studio().updateSettings([](StudioSettings& s) { s.avoidWords = QStringLiteral("synergy, elevate"); });
    for (const auto& c : cases) {
        model->update(id(1), [&](Board& b) {
            b.title = c.title;
            b.client = c.client;
        });
        const std::size_t before = writer->callCount();
        start();
        ASSERT_TRUE(waitFor([&] { return writer->callCount() == before + 1 && job() && !job()->working; }));
        const ScriptedWriter::Call call = writer->calls().back();
        EXPECT_EQ(call.project, c.project) << c.title.toStdString() << "/" << c.client.toStdString();
        EXPECT_EQ(call.avoid, HouseStyle::avoidList(model->settings()));
    }
    EXPECT_TRUE(writer->calls().back().avoid.contains(QStringLiteral("synergy")));
}

// The text taken is trimmed and stored with its written marker as a step of
// its own, even right after typing in the box; Undo takes both back.
TEST_F(WriteUpTest, AcceptingStoresTheTrimmedTextAndItsMarkerAsOneStepOfItsOwn) {
    writer->answer(QStringLiteral("A film for the new store."));
    start();
    ASSERT_TRUE(waitForAnswer());
    model->setIsTyping([] { return true; });
    model->update(id(1), [](Board& b) { b.sections.front().text[kWants] = QStringLiteral("warm light\nreal bakers\n"); });
    const std::size_t typed = steps();
    time.advance(0.2);
    writeUps().acceptWriteUp(*job(), QStringLiteral("  Launch film\n"));
    EXPECT_FALSE(job());
    EXPECT_EQ(text(kGoal), QStringLiteral("Launch film"));
    EXPECT_EQ(text(HouseStyle::writtenKey(kGoal)), QStringLiteral("Launch film"));
    EXPECT_EQ(text(QStringLiteral("_written_goal")), QStringLiteral("Launch film"));
    EXPECT_EQ(steps(), typed + 1);

    model->setScreen(WendleModel::Screen::board(id(1)));
    model->undo();
    EXPECT_EQ(text(kGoal), QStringLiteral("  ") + kNotes + QStringLiteral("\n\n"));
    EXPECT_EQ(text(HouseStyle::writtenKey(kGoal)), QString());
    EXPECT_EQ(text(kWants), QStringLiteral("warm light\nreal bakers\n"));
}

// A blank that carries a combining mark is a character the user wrote, not
// white space: trimming the notes or the text taken leaves it whole, never a
// mark with nothing under it.
TEST_F(WriteUpTest, ABlankCarryingAMarkIsKeptWhenTheNotesAndTheTextAreTrimmed) {
    const QString marked = QStringLiteral(" \u0301");
    model->update(id(1), [&](Board& b) { b.sections.front().text[kWants] = QStringLiteral("\n ") + marked + kNotes; });
    writer->answer(QStringLiteral("Warm light."));
    start(kWants);
    ASSERT_TRUE(waitForAnswer());
    EXPECT_EQ(job()->notes, marked + kNotes);
    EXPECT_EQ(writer->calls().back().notes, marked + kNotes);

    writeUps().acceptWriteUp(*job(), QStringLiteral("\t") + marked + QStringLiteral("Warm light.\n"));
    EXPECT_EQ(text(kWants), marked + QStringLiteral("Warm light."));
    EXPECT_EQ(text(HouseStyle::writtenKey(kWants)), marked + QStringLiteral("Warm light."));
}

// A closed job stops its writer, and what the writer gives late changes
// nothing; a second box started while the first is writing drops the first's
// answer. The writer takes one request at a time, so the later answer lands
// after the dropped one.
TEST_F(WriteUpTest, AJobThatGoesStopsItsWriterAndItsLateAnswerIsDropped) {
    writer->hold();
    start();
    ASSERT_TRUE(waitFor([this] { return writer->holding() == 1; }));
    writeUps().setWriteUp(std::nullopt);
    ASSERT_TRUE(waitFor([this] { return writer->stopsSeen() == 1; }));
    writer->release(QStringLiteral("Too late."));
    ASSERT_TRUE(waitFor([this] { return writer->returned() == 1; }));
    EXPECT_FALSE(job());
    writer->hold();
    start();
    ASSERT_TRUE(waitFor([this] { return writer->holding() == 1; }));
    // The late answer, posted before this call began, has landed by now.
    QCoreApplication::processEvents();
    EXPECT_TRUE(job()->working);
    EXPECT_FALSE(job()->result);

    // The second box, while the first is still writing.
    const QUuid first = job()->id;
    writer->answer(QStringLiteral("Warm light, real bakers."));
    start(kWants);
    ASSERT_TRUE(job());
    EXPECT_NE(job()->id, first);
    ASSERT_TRUE(waitFor([this] { return writer->stopsSeen() == 2; }));
    writer->release(QStringLiteral("The goal, late."));
    ASSERT_TRUE(waitForAnswer());
    EXPECT_EQ(job()->key, kWants);
    EXPECT_EQ(job()->result, QStringLiteral("Warm light, real bakers."));
    EXPECT_EQ(writer->returned(), 3);
    EXPECT_EQ(text(kGoal), QStringLiteral("  ") + kNotes + QStringLiteral("\n\n"));
    EXPECT_EQ(text(HouseStyle::writtenKey(kGoal)), QString());
}

// Trying again while the writer is still at it asks nothing more: the first
// answer ends the work, and no later one replaces it.
TEST_F(WriteUpTest, TryingAgainWhileTheWriterIsAtItAsksNothingMore) {
    writer->hold();
    start();
    ASSERT_TRUE(waitFor([this] { return writer->holding() == 1; }));
    writeUps().runWriteUp(job()->id);
    EXPECT_TRUE(job()->working);
    writer->release(QStringLiteral("First go."));
    ASSERT_TRUE(waitForAnswer());
    EXPECT_EQ(job()->result, QStringLiteral("First go."));
    // Going, the write-ups wait for every run they started.
    model.reset();
    EXPECT_EQ(writer->callCount(), 1u);
}

TEST_F(WriteUpTest, TryingAgainClearsTheFailureAndKeepsTheEarlierTextUntilTheNewOne) {
    writer->setStatus(WriterStatus::notAnswering);
    EXPECT_EQ(writeUps().writerStatus(), WriterStatus::notAnswering);
    const QString failure = QStringLiteral("The writer couldn't finish. Try again.");
    writer->fail(failure);
    start();
    ASSERT_TRUE(waitForAnswer());
    EXPECT_EQ(job()->failed, failure);
    EXPECT_FALSE(job()->result);

    writer->answer(QStringLiteral("First go."));
    writeUps().runWriteUp(job()->id);
    EXPECT_TRUE(job()->working);
    EXPECT_FALSE(job()->failed);
    ASSERT_TRUE(waitForAnswer());
    EXPECT_EQ(job()->result, QStringLiteral("First go."));

    writer->fail(failure);
    writeUps().runWriteUp(job()->id);
    EXPECT_TRUE(job()->working);
    EXPECT_EQ(job()->result, QStringLiteral("First go."));
    ASSERT_TRUE(waitForAnswer());
    EXPECT_EQ(job()->failed, failure);
    EXPECT_EQ(job()->result, QStringLiteral("First go."));
    // An answer with nothing in it is no text to offer: a failure too.
    writer->answer(QStringLiteral(" \n\t"));
    writeUps().runWriteUp(job()->id);
    ASSERT_TRUE(waitForAnswer());
    EXPECT_EQ(job()->failed, failure);
    EXPECT_EQ(job()->result, QStringLiteral("First go."));
    writer->hold();
    writeUps().runWriteUp(job()->id);
    EXPECT_TRUE(job()->working);
    EXPECT_FALSE(job()->failed);
    EXPECT_EQ(job()->result, QStringLiteral("First go."));
    ASSERT_TRUE(waitFor([this] { return writer->holding() == 1; }));
    writer->release(QStringLiteral("Released."));
    ASSERT_TRUE(waitForAnswer());
    EXPECT_EQ(job()->result, QStringLiteral("Released."));

    // A section gone before the text is taken: the board stays as it was, the job closes.
    model->update(id(1), [](Board& b) { b.sections.clear(); });
    const std::size_t before = steps();
    const Board was = *model->boardHandle(id(1));
    writeUps().acceptWriteUp(*job(), QStringLiteral("Released."));
    EXPECT_FALSE(job());
    EXPECT_EQ(steps(), before);
    EXPECT_TRUE(*model->boardHandle(id(1)) == was);
}

// The project sent to the other computer while its write-up is up (the send
// asks the keyring and the service first, and the writer may take long): the
// text taken can't go into the board, and that is said, never a sheet that
// closes as if it had. Before, the text went nowhere and nothing was said.
TEST_F(WriteUpTest, TextTakenForABoardSentAwayMeanwhileIsSaidNotWritten) {
    writer->answer(QStringLiteral("A film for the new store."));
    start();
    ASSERT_TRUE(waitForAnswer());
    model->update(id(1), [](Board& b) { b.away = BoardAway{Date::now()}; });
    const Board was = *model->boardHandle(id(1));
    writeUps().acceptWriteUp(*job(), QStringLiteral("A film for the new store, warm and early."));
    EXPECT_FALSE(job());
    EXPECT_TRUE(*model->boardHandle(id(1)) == was);
    EXPECT_EQ(model->problem(), WendleWords::awayBoardNotWritten());
}
