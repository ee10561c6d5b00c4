// Filling a board from a client's brief over a real model and store, with a
// scripted writer: the boxes a board offers, the brief read in parts with each
// box asked for once, what starts ticked, the run stopped once its job has
// gone, and the chosen proposals written as one undo step with the brief file
// kept as a document card when asked.
#include "Harness.h"
#include "Support/ScriptedWriter.h"

#include "WendleCore/Writing/BriefParts.h"
#include "WendleCore/Writing/HouseStyleFields.h"
#include "WendleCore/Writing/HouseStylePrompts.h"
#include "WendleDocumentReader/DocumentReaderLine.h"
#include "WendleModel/Briefs/BoardBriefs.h"
#include "WendleModel/Studio/StudioChanges.h"
#include "WendleModel/SubBoards/SubBoards.h"
#include "WendleModel/WendleWords.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QScopeGuard>
#include <atomic>

using namespace wendle;
using namespace WendleHarness;
using TestWriting::ScriptedWriter;

namespace {

const QString kBrief = QStringLiteral(
    "Ferro Bakery wants a warm launch film for the new city store. We shoot the bakers at dawn in the Laneway "
    "kitchen on Monday, with Ana Ruiz as the head baker.");
const QString kNoBoxes = QStringLiteral("This board has no boxes to fill. Production, Pitch and Story boards do.");
const QString kNothing = QStringLiteral("Nothing in that brief matched the board's boxes.");

// Board 1: a hero (61), two logistics sections (62, 64) and an idea (63).
// Board 2: a hero (65) and a brief section (66). Board 3: a moodboard and references.
class BriefTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        writer = std::make_shared<ScriptedWriter>();
        Board one = board(1);
        one.sections = {BoardSection(id(61), SectionKind::hero, QStringLiteral("Hero")),
                        BoardSection(id(62), SectionKind::logistics, QStringLiteral("Day one")),
                        BoardSection(id(63), SectionKind::idea, QStringLiteral("Idea")),
                        BoardSection(id(64), SectionKind::logistics, QStringLiteral("Day two"))};
        Board two = board(2);
        two.sections = {BoardSection(id(65), SectionKind::hero, QStringLiteral("Hero")),
                        BoardSection(id(66), SectionKind::brief, QStringLiteral("Brief"))};
        Board three = board(3);
        three.sections = {BoardSection(id(67), SectionKind::moodboard, QStringLiteral("Mood")),
                          BoardSection(id(68), SectionKind::references, QStringLiteral("References"))};
        storeBoards({one, two, three});
        store = openStore();
        WendleModel::Setup s = setup();
        s.writer = writer;
        model = std::make_unique<WendleModel>(store, std::move(s));
        QDir().mkpath(dir.filePath("in"));
    }
    void TearDown() override {
        writer->releaseAll();
        ModelTest::TearDown();
    }
    BoardBriefs& briefs() const { return model->briefs(); }
    const std::optional<BriefJob>& job() const { return briefs().briefJob(); }
    // A new job for the board holding `text`.
    void open(int board, const QString& text = kBrief) {
        briefs().openBrief(id(board));
        briefs().changeBriefJob([&](BriefJob& j) { j.text = text; });
    }
    // Runs the job's brief and waits for the writer's answers to land.
    bool run() {
        briefs().runBrief();
        return waitFor([this] { return job() && !job()->working; });
    }
    QString text(int board, int section, const QString& key) const {
        for (const BoardSection& s : model->boardHandle(id(board))->sections)
            if (s.id == id(section)) return s.text.count(key) ? s.text.at(key) : QString();
        return {};
    }
    // The job's target of the section's box.
    BriefTarget target(int board, int section, const QString& key) const {
        for (const BriefTarget& t : briefs().briefTargets(id(board)))
            if (t.sectionID == id(section) && t.key == key) return t;
        ADD_FAILURE() << "no target " << key.toStdString();
        return {};
    }
    std::optional<QString> result(int board, int section, const QString& key) const {
        const auto found = job()->results.find(target(board, section, key));
        return found == job()->results.end() ? std::nullopt : std::optional<QString>(found->second);
    }
    bool chosen(int board, int section, const QString& key) const {
        return job()->chosen.count(target(board, section, key)) > 0;
    }
    QUrl document(const QString& name, qint64 size = 5) const {
        QFile f(dir.filePath("in/" + name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(size));
        return QUrl::fromLocalFile(f.fileName());
    }
    std::size_t steps(int board) const { return undoSteps(*model, WendleModel::UndoScope::of(id(board))); }

    std::shared_ptr<ScriptedWriter> writer;
};

// A brief of `lines` lines, each about `width` characters, line n beginning "Line n".
QString longBrief(int lines, int width) {
    QStringList all;
    for (int n = 1; n <= lines; ++n) {
        QString line = QStringLiteral("Line %1").arg(n);
        while (line.size() < width) line += QStringLiteral(" the bakers start early");
        all << line + QLatin1Char('.');
    }
    return all.join(QLatin1Char('\n'));
}

}  // namespace

TEST_F(BriefTest, EachKindOfSectionOffersItsBoxesAndAHeroGivesWayToABriefSection) {
    using Pairs = std::vector<std::tuple<int, QString, QString>>;
    const auto logistics = [](int s) {
        return Pairs{{s, "location", "location"}, {s, "days", "days"}, {s, "tone", "tone"},
                     {s, "talent", "talent"},     {s, "kit", "kit"}};
    };
    Pairs first{{61, "goal", "goal"}, {61, "deliverables", "deliverables"}};
    for (const auto& p : logistics(62)) first.push_back(p);
    first.push_back({63, "body", "idea"});
    for (const auto& p : logistics(64)) first.push_back(p);
    const struct {
        int board;
        Pairs pairs;
    } cases[] = {
        {1, first},
        {2, {{66, "goal", "goal"}, {66, "deliverables", "deliverables"}, {66, "wants", "wants"}}},
        {3, {}},
        {9, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.board);
        const std::vector<BriefTarget> targets = briefs().briefTargets(id(c.board));
        ASSERT_EQ(targets.size(), c.pairs.size());
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const auto& [section, key, fill] = c.pairs[i];
            EXPECT_EQ(targets[i].sectionID, id(section));
            EXPECT_EQ(targets[i].key, key);
            EXPECT_EQ(targets[i].fillKey, fill);
            const BoardSection* owner = nullptr;
            for (const BoardSection& s : model->boardHandle(id(c.board))->sections)
                if (s.id == id(section)) owner = &s;
            ASSERT_TRUE(owner);
            EXPECT_EQ(targets[i].field, HouseStyle::field(key, owner->kind));
        }
    }
    const BriefTarget goal = briefs().briefTargets(id(2)).front();
    EXPECT_EQ(goal.id(), id(66).toString(QUuid::WithoutBraces).toUpper() + QStringLiteral("-goal"));
    EXPECT_TRUE(goal.id().contains(QRegularExpression(QStringLiteral("^[0-9A-F-]{36}-goal$"))));

    // A board without boxes says so before it looks at the brief, even an empty one.
    for (const int board : {3, 9}) {
        open(board, QString());
        briefs().runBrief();
        EXPECT_EQ(job()->failed, kNoBoxes);
        EXPECT_FALSE(job()->working);
    }
    EXPECT_EQ(writer->fillCount(), 0u);
}

// The writer gets each fill key once, the box of an idea asked for under
// "idea"; both call sheets receive the same proposals; the studio's voice and
// avoid words go along.
TEST_F(BriefTest, EachFillKeyIsAskedOnceAndSectionsSharingItGetTheSameProposal) {
    model->studio().updateSettings([](StudioSettings& s) { s.avoidWords = QStringLiteral("synergy"); });
    writer->fillAnswer({{"location", "Laneway kitchen"},
                        {"idea", "We follow the bakers at dawn in the Laneway kitchen."},
                        {"cover", "Not a box of this board"}});
    open(1, QStringLiteral("\n  ") + kBrief + QStringLiteral("  \n"));
    ASSERT_TRUE(run());
    ASSERT_EQ(writer->fillCount(), 1u);
    const ScriptedWriter::FillCall call = writer->fillCalls().front();
    EXPECT_EQ(call.brief, kBrief);
    QStringList keys;
    for (const HouseStyle::Field& f : call.fields) keys << f.key;
    EXPECT_EQ(keys, (QStringList{"goal", "deliverables", "location", "days", "tone", "talent", "kit", "idea"}));
    EXPECT_EQ(call.fields.back().label, HouseStyle::field(QStringLiteral("body"), SectionKind::idea).label);
    EXPECT_EQ(call.avoid, HouseStyle::avoidList(model->settings()));
    EXPECT_EQ(call.voice, HouseStyle::voice(QStringLiteral("goal"), model->settings(), model->boards(), id(1)));

    EXPECT_EQ(result(1, 62, "location"), QStringLiteral("Laneway kitchen"));
    EXPECT_EQ(result(1, 64, "location"), QStringLiteral("Laneway kitchen"));
    EXPECT_EQ(result(1, 63, "body"), QStringLiteral("We follow the bakers at dawn in the Laneway kitchen."));
    EXPECT_EQ(job()->results.size(), 3u);
    EXPECT_TRUE(chosen(1, 62, "location") && chosen(1, 64, "location") && chosen(1, 63, "body"));
    EXPECT_TRUE(job()->checks.empty());
    EXPECT_FALSE(job()->failed);
}

TEST_F(BriefTest, ABlankBriefDoesNothingAndALongOneIsReadToTheEndOfItsSixthPart) {
    open(1, QStringLiteral(" \n\t\n  "));
    briefs().runBrief();
    EXPECT_FALSE(job()->working);
    EXPECT_FALSE(job()->failed);
    EXPECT_EQ(writer->fillCount(), 0u);

    const QString brief = longBrief(9, 6000);
    const QStringList parts = HouseStyle::briefParts(brief, 6500, 6);
    ASSERT_EQ(parts.size(), 6);
    ASSERT_FALSE(parts.join(QString()).contains(QStringLiteral("Line 7")));
    open(1, brief);
    briefs().runBrief();
    EXPECT_TRUE(job()->working);
    ASSERT_TRUE(waitFor([this] { return job() && !job()->working; }));
    ASSERT_EQ(writer->fillCount(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(writer->fillCalls()[std::size_t(i)].brief, parts[i]) << i;
    EXPECT_EQ(job()->failed, kNothing);
    EXPECT_TRUE(job()->results.empty() && job()->chosen.empty() && job()->checks.empty());
}

// The proposals of a long brief are checked against all of it (on the
// writer's thread), and the notes are as the checks give them.
TEST_F(BriefTest, ALongBriefsProposalsAreCheckedAgainstAllOfIt) {
    QString brief;
    while (brief.size() < 600'000) brief += QStringLiteral("The bakers of the Laneway kitchen start early, at 4 am. ");
    writer->fillAnswer({{"goal", "A warm launch film for the Laneway kitchen."},
                        {"deliverables", "Hero film\n9 stills"},
                        {"wants", "Bakers at dawn"}});
    open(2, brief);
    briefs().runBrief();
    ASSERT_TRUE(waitFor([&] { return job() && !job()->working; }));
    EXPECT_EQ(job()->results.size(), 3u);
    ASSERT_EQ(job()->checks.size(), 1u);
    EXPECT_EQ(job()->checks.at(target(2, 66, "deliverables")), QStringLiteral("Check: 9 isn't in the brief"));
    EXPECT_TRUE(chosen(2, 66, "goal") && chosen(2, 66, "wants"));
}

// The proposals are checked on the writer's thread, box after box: while a
// check is held the GUI thread turns and the job is still working. Closing
// the job then stops the checks before the next box and nothing of the run
// lands; left open, every box is checked and the notes land.
TEST_F(BriefTest, TheChecksRunOffTheGuiThreadAndStopBetweenBoxes) {
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "closed during the checks" : "left open");
        writer->fillAnswer({{"goal", "A warm launch film for the Laneway kitchen."},
                            {"deliverables", "Hero film\n9 stills"},
                            {"wants", "Bakers at dawn"}});
        QSemaphore release;
        std::atomic<int> checked = 0;
        std::atomic<bool> onGuiThread = false;
        briefs().setCheckHold([&](const QString&) {
            if (QThread::currentThread() == QCoreApplication::instance()->thread()) onGuiThread = true;
            if (++checked == 1) release.acquire();
        });
        // A failure half-way leaves no check waiting on this round.
        const auto letGo = qScopeGuard([&] {
            briefs().setCheckHold({});
            release.release(1000);
        });
        open(2);
        briefs().runBrief();
        ASSERT_TRUE(waitFor([&] { return checked == 1; }));
        bool turned = false;
        QTimer::singleShot(0, [&] { turned = true; });
        ASSERT_TRUE(waitFor([&] { return turned; }));
        EXPECT_FALSE(onGuiThread);
        EXPECT_TRUE(job()->working);
        EXPECT_TRUE(job()->results.empty());
        briefs().setCheckHold({});
        if (!close) {
            release.release();
            ASSERT_TRUE(waitFor([this] { return job() && !job()->working; }));
            EXPECT_EQ(checked, 3);
            EXPECT_EQ(job()->results.size(), 3u);
            ASSERT_EQ(job()->checks.size(), 1u);
            EXPECT_EQ(job()->checks.at(target(2, 66, "deliverables")), QStringLiteral("Check: 9 isn't in the brief"));
            continue;
        }
        const Board was = *model->board(id(2));
        briefs().setBriefJob(std::nullopt);
        release.release();
        // The writer takes one job at a time: the next job's answer lands after the first run ended.
        writer->fillAnswer({{"wants", "Bakers at dawn"}});
        open(2);
        ASSERT_TRUE(run());
        EXPECT_EQ(checked, 1) << "a closed job's boxes were checked on";
        EXPECT_EQ(job()->results.size(), 1u);
        EXPECT_TRUE(job()->checks.empty());
        EXPECT_EQ(*model->board(id(2)), was);
    }
}

// A run that fails on its second part drops the first part's answer and keeps
// what the run before it proposed; the third part is never sent.
TEST_F(BriefTest, AFailedPartEndsTheRunAndTheEarlierProposalsStay) {
    writer->fillAnswer({{"location", "Laneway kitchen"}});
    open(1, longBrief(3, 6000));
    ASSERT_TRUE(run());
    const auto before = job()->results;
    const auto ticked = job()->chosen;
    ASSERT_EQ(before.size(), 2u);

    const QString failure = QStringLiteral("That's too long for the on-device writer. Try a shorter part of it.");
    writer->fillAnswer({{"goal", "A warm launch film for the new city store."}});
    writer->fillFail(failure);
    writer->fillAnswer({{"kit", "Ovens"}});
    ASSERT_TRUE(run());
    EXPECT_EQ(writer->fillCount(), 3u + 2u);
    EXPECT_EQ(job()->failed, failure);
    EXPECT_EQ(job()->results, before);
    EXPECT_EQ(job()->chosen, ticked);
    EXPECT_EQ(text(1, 61, "goal"), QString());
}

// Closing the sheet while a part is read: the next part is never sent and
// nothing changes once the held part answers.
TEST_F(BriefTest, ClosingDuringTheRunStopsTheNextPartAndChangesNothing) {
    writer->fillHold();
    open(1, longBrief(3, 6000));
    briefs().runBrief();
    ASSERT_TRUE(waitFor([this] { return writer->fillsHolding() == 1; }));
    const Board was = *model->board(id(1));
    briefs().setBriefJob(std::nullopt);
    writer->releaseFill({{"goal", "A warm launch film for the new city store."}});
    // The writer takes one job at a time: the next job's answer lands after the first run ended.
    writer->fillAnswer({{"location", "Laneway kitchen"}});
    open(1);
    ASSERT_TRUE(run());
    EXPECT_EQ(writer->fillCount(), 2u) << "the closed job's second part was sent";
    EXPECT_EQ(writer->fillCalls().back().brief, kBrief);
    EXPECT_EQ(job()->results.size(), 2u);
    EXPECT_FALSE(result(1, 61, "goal"));
    EXPECT_EQ(*model->board(id(1)), was);
}

// A box that holds text, and an empty one whose proposal needs a second look,
// start unticked; the note is kept for the sheet.
TEST_F(BriefTest, FilledBoxesAndProposalsWithANoteStartUnticked) {
    model->update(id(1), [](Board& b) { b.sections[1].text["location"] = QStringLiteral("  Our own kitchen\n"); });
    writer->fillAnswer({{"location", "Laneway kitchen"},
                        {"days", "Monday 12 June"},
                        {"talent", "Ana Ruiz \u00B7 head baker"}});
    open(1);
    ASSERT_TRUE(run());
    EXPECT_FALSE(chosen(1, 62, "location"));
    EXPECT_TRUE(chosen(1, 64, "location"));
    EXPECT_FALSE(chosen(1, 62, "days"));
    EXPECT_FALSE(chosen(1, 64, "days"));
    EXPECT_TRUE(chosen(1, 62, "talent"));
    ASSERT_TRUE(job()->checks.count(target(1, 62, "days")));
    EXPECT_EQ(job()->checks.at(target(1, 62, "days")), QStringLiteral("Check: 12 isn't in the brief"));
    EXPECT_EQ(job()->checks.size(), 2u);
}

// Only the chosen boxes are written, each with its written marker, as one
// undo step; pasted text keeps no file and says nothing.
TEST_F(BriefTest, ApplyingWritesTheChosenBoxesAndTheirMarkersAsOneUndoStep) {
    writer->fillAnswer({{"location", "Laneway kitchen"}, {"kit", "Ovens"}, {"goal", "A warm launch film."}});
    open(1);
    ASSERT_TRUE(run());
    briefs().changeBriefJob([&](BriefJob& j) {
        j.chosen.erase(target(1, 64, "location"));
        // Ovens aren't in the brief: a box with a note is ticked by hand.
        ASSERT_FALSE(j.chosen.count(target(1, 62, "kit")));
        j.chosen.insert(target(1, 62, "kit"));
        j.results[target(1, 62, "kit")] = QStringLiteral("Ovens and flour");
    });
    model->setIsTyping([] { return true; });
    model->update(id(1), [](Board& b) { b.sections[0].text["deliverables"] = QStringLiteral("Hero film"); });
    const std::size_t typed = steps(1);
    const std::size_t cards = model->board(id(1))->free.size();
    briefs().applyBrief();
    EXPECT_FALSE(job());
    EXPECT_EQ(steps(1), typed + 1);
    EXPECT_EQ(text(1, 62, "location"), QStringLiteral("Laneway kitchen"));
    EXPECT_EQ(text(1, 62, HouseStyle::writtenKey("location")), QStringLiteral("Laneway kitchen"));
    EXPECT_EQ(text(1, 62, "kit"), QStringLiteral("Ovens and flour"));
    EXPECT_EQ(text(1, 62, "_written_kit"), QStringLiteral("Ovens and flour"));
    EXPECT_EQ(text(1, 61, "goal"), QStringLiteral("A warm launch film."));
    EXPECT_EQ(text(1, 64, "location"), QString());
    EXPECT_EQ(text(1, 64, "_written_location"), QString());
    EXPECT_EQ(model->board(id(1))->free.size(), cards);
    EXPECT_FALSE(model->problem());

    model->setScreen(WendleModel::Screen::board(id(1)));
    model->undo();
    EXPECT_EQ(text(1, 62, "location"), QString());
    EXPECT_EQ(text(1, 61, "goal"), QString());
    EXPECT_EQ(text(1, 61, "deliverables"), QStringLiteral("Hero film"));
}

// The brief file is kept as a document card after the boxes, even with
// nothing chosen; one it can't keep is said and the boxes stay written.
TEST_F(BriefTest, TheBriefFileIsKeptAsADocumentCardWhenItCanBe) {
    const struct {
        QString name;
        qint64 size;
        bool kept;
        bool withBox;
    } cases[] = {
        {"brief.pdf", 60'000'000, true, false},
        {"large.pdf", 60'000'001, false, true},
        {"brief.odt", 5, false, true},
        {"notes.TXT", 5, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        model->setProblem(std::nullopt);
        model->update(id(1), [](Board& b) { b.sections[1].text.clear(); });
        writer->fillAnswer({{"location", "Laneway kitchen"}});
        open(1);
        ASSERT_TRUE(run());
        const QUrl file = document(c.name, c.size);
        briefs().changeBriefJob([&](BriefJob& j) {
            j.fileURL = file;
            j.fileName = c.name;
            if (!c.withBox) j.chosen.clear();
        });
        const std::size_t cards = model->board(id(1))->free.size();
        briefs().applyBrief();
        EXPECT_FALSE(job());
        EXPECT_EQ(text(1, 62, "location"), c.withBox ? QStringLiteral("Laneway kitchen") : QString());
        if (c.kept) {
            ASSERT_TRUE(waitFor([&] { return model->board(id(1))->free.size() == cards + 1; }));
            const FreeCard card = model->board(id(1))->free.back();
            EXPECT_EQ(card.kind, FreeKind::file);
            EXPECT_EQ(card.title, c.name);
            EXPECT_FALSE(model->problem());
        } else {
            ASSERT_TRUE(waitFor([&] { return model->problem().has_value(); }));
            EXPECT_EQ(model->problem(), WendleWords::documentNotKept());
            EXPECT_EQ(model->board(id(1))->free.size(), cards);
        }
    }
    // Unticked, the file stays where it is.
    open(1);
    briefs().changeBriefJob([&](BriefJob& j) {
        j.fileURL = document("kept.pdf");
        j.keepFile = false;
    });
    const std::size_t cards = model->board(id(1))->free.size();
    briefs().applyBrief();
    QCoreApplication::processEvents();
    EXPECT_EQ(model->board(id(1))->free.size(), cards);
}

// A board deleted, or sent to the other computer, while its brief sheet is up:
// adding keeps no copy of the brief file in the media folder that no card
// would use. A deleted board's document is said not kept; a board sent away
// is said to have taken none of it, boxes nor file (before, only the file was
// said, as if the boxes had gone in).
TEST_F(BriefTest, ABriefFileForABoardGoneMeanwhileIsNotStored) {
    const struct {
        const char* name;
        int board;
        std::function<void()> gone;
        QString said;
    } cases[] = {
        {"deleted", 1, [this] { model->subBoards().deleteBoard(id(1)); }, WendleWords::documentNotKept()},
        {"away", 2, [this] { model->update(id(2), [](Board& b) { b.away = BoardAway{Date::now()}; }); },
         WendleWords::awayBoardNotWritten()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model->setProblem(std::nullopt);
        writer->fillAnswer({{"location", "Laneway kitchen"}, {"goal", "A warm launch film."}});
        open(c.board);
        ASSERT_TRUE(run());
        const QUrl file = document(QStringLiteral("brief.pdf"));
        briefs().changeBriefJob([&](BriefJob& j) {
            j.fileURL = file;
            j.fileName = QStringLiteral("brief.pdf");
        });
        ASSERT_FALSE(job()->chosen.empty());
        c.gone();
        const QStringList stored = QDir(store->mediaFolder()).entryList(QDir::Files);
        briefs().applyBrief();
        EXPECT_FALSE(job());
        EXPECT_TRUE(waitFor([&] { return model->problem().has_value(); }));
        EXPECT_EQ(model->problem(), c.said);
        EXPECT_EQ(QDir(store->mediaFolder()).entryList(QDir::Files), stored);
    }
}

// A file read into the job replaces the brief and names itself; the kinds a
// board keeps are kept; one without text leaves the brief and says so; only
// the last file asked for lands, and only on its own job.
TEST_F(BriefTest, AFileReadIntoTheJobReplacesTheBriefOnlyWhenItHasText) {
    const auto write = [this](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath("in/" + name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        return QUrl::fromLocalFile(f.fileName());
    };
    const QUrl first = write("first.txt", "The first brief.");
    const QUrl second = write("second.md", "# Second\nThe bakers at dawn.");
    const QUrl blank = write("blank.txt", " \n\t\n");
    open(1, QStringLiteral("Pasted."));
    briefs().readBriefFile(first);
    EXPECT_TRUE(briefs().readingFile());
    briefs().readBriefFile(second);
    ASSERT_TRUE(waitFor([this] { return !briefs().readingFile(); }));
    EXPECT_EQ(job()->text, QStringLiteral("# Second\nThe bakers at dawn."));
    EXPECT_EQ(job()->fileName, QStringLiteral("second.md"));
    EXPECT_EQ(job()->fileURL, second);

    briefs().changeBriefJob([](BriefJob& j) { j.failed = QStringLiteral("Earlier."); });
    briefs().readBriefFile(blank);
    ASSERT_TRUE(waitFor([this] { return !briefs().readingFile(); }));
    EXPECT_EQ(job()->failed, QStringLiteral("That file couldn't be read. Try copying the text in instead."));
    EXPECT_EQ(job()->text, QStringLiteral("# Second\nThe bakers at dawn."));
    EXPECT_EQ(job()->fileName, QStringLiteral("second.md"));

    // Read as text but not kept: the keep setting has no file to keep.
    const QUrl markdown = write("brief.markdown", "Warm light.");
    briefs().readBriefFile(markdown);
    ASSERT_TRUE(waitFor([this] { return !briefs().readingFile(); }));
    EXPECT_EQ(job()->text, QStringLiteral("Warm light."));
    EXPECT_EQ(job()->fileName, QStringLiteral("brief.markdown"));
    EXPECT_FALSE(job()->fileURL);
    EXPECT_FALSE(job()->failed);

    // A job closed before its file is read gets nothing, and nor does the next.
    briefs().readBriefFile(first);
    const QUuid closed = job()->id;
    open(1, QStringLiteral("Pasted again."));
    ASSERT_NE(job()->id, closed);
    EXPECT_FALSE(briefs().readingFile());
    int landed = 0;
    QObject::connect(&briefs(), &BoardBriefs::changed, model.get(), [&] { ++landed; });
    ASSERT_TRUE(waitFor([&] { return landed > 0; }));
    EXPECT_EQ(job()->text, QStringLiteral("Pasted again."));
    EXPECT_FALSE(job()->fileName);
}

// A long brief file is read into the job as far in plain text as in a
// document the reader parses: a text of tens of megabytes landing whole in
// the sheet's box froze the window for seconds, and again on every key. A
// character in two halves at the cut is left out whole.
TEST_F(BriefTest, ALongTextBriefStopsWhereADocumentsTextDoes) {
    const qsizetype most = DocumentReaderLine::kMostCharacters;
    const auto write = [this](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath("in/" + name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        return QUrl::fromLocalFile(f.fileName());
    };
    const auto read = [this](const QUrl& url) {
        briefs().readBriefFile(url);
        EXPECT_TRUE(waitFor([this] { return !briefs().readingFile(); }));
        return job()->text;
    };
    QByteArray words;
    while (words.size() < most + 1000) words += "The bakers start before dawn. ";
    open(1, QStringLiteral("Pasted."));
    const QString plain = read(write("long.txt", words));
    const QString rich = read(write("long.rtf", "{\\rtf1 " + words + "}"));
    EXPECT_EQ(plain.size(), most);
    EXPECT_TRUE(plain == rich) << "the same text";

    const QString split = read(write("split.md", QByteArray(most - 1, 'a') + "\xf0\x9f\x8d\x9e and more"));
    EXPECT_TRUE(split == QString(most - 1, u'a')) << split.size();
    EXPECT_EQ(job()->fileName, QStringLiteral("split.md"));
}
