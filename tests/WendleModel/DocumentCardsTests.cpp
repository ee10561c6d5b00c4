// Document cards over a real model and store: attaching files as cards (what
// is kept, what is refused, where the card goes) and reading briefs' text.
#include "Harness.h"
#include "Support/Documents/DocumentFixtures.h"

#include "WendleCore/Layout/SectionFrames.h"
#include "WendleModel/DocumentCards/BoardDocuments.h"
#include "WendleModel/WendleWords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using namespace wendle;
using namespace WendleHarness;

namespace {

// Attaches and reads real files through a model built over an open store, then compares the board
// and the store's media folder with how they stood before. The files are made in a folder named
// "in" inside the fixture's own directory. The attach and read helpers start a job and wait for
// its future to finish, so a test can look at the model as soon as they return. The last test
// starts its read without the helper, because it has to destroy the model while that job is still
// going.
class DocumentCardsTest : public ModelTest {
protected:
    // Board 1: a shot list (71) above a logistics section (72). Board 2: no sections.
    void SetUp() override {
        ModelTest::SetUp();
        Board one = board(1);
        one.sections = {BoardSection(id(71), SectionKind::shots, QStringLiteral("Shots")),
                        BoardSection(id(72), SectionKind::logistics, QStringLiteral("Logistics"))};
        // The boards are stored before the store is opened and the model built over it, so the
        // model starts out already holding them.
        storeBoards({one, board(2)});
        store = openStore();
        model = std::make_unique<WendleModel>(store, setup());
        QDir().mkpath(dir.filePath("in"));
    }
    QString inPath(const QString& name) const { return dir.filePath("in/" + name); }
    // The file is only stretched to its size, so it holds zero bytes and no real document. A card
    // kept from it shows that the name and size were enough. Making 60 MB this way needs no
    // buffer.
    QUrl document(const QString& name, qint64 size = 5) const {
        QFile f(inPath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(size));
        return QUrl::fromLocalFile(f.fileName());
    }
    // A future can finish without a result, and asking it for one then would be invalid, so the
    // count is looked at first. That case, a wait that ran out and a plain refusal all come back
    // as none.
    std::optional<QUuid> attach(const QUrl& url, int board, std::optional<Point> at = std::nullopt, int index = 0) {
        const QFuture<std::optional<QUuid>> job = model->documents().attachFile(url, id(board), at, index);
        EXPECT_TRUE(waitFor([&] { return job.isFinished(); }));
        return job.resultCount() ? job.result() : std::nullopt;
    }
    std::optional<QString> brief(const QUrl& url) {
        const QFuture<std::optional<QString>> job = model->documents().readBrief(url);
        EXPECT_TRUE(waitFor([&] { return job.isFinished(); }));
        return job.resultCount() ? job.result() : std::nullopt;
    }
    std::size_t mediaFiles() const { return QDir(store->mediaFolder()).entryList(QDir::Files).size(); }
};

TEST_F(DocumentCardsTest, TheSixKindsUpToTheLimitBecomeCardsAndOthersAreRefused) {
    model->setCamera({1000, 800});
    // Opening a pipe that has no writer blocks a plain reader, so this case also shows that a
    // refusal does not hang on one.
    ASSERT_EQ(::mkfifo(QFile::encodeName(inPath("stalls.pdf")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(inPath("kept.rtfd")));
    // The two sizes pin the limit as inclusive: 60,000,000 bytes are kept and one more is refused.
    // Endings count in either case of letter.
    const struct {
        QUrl url;
        int index;
        bool kept;
    } cases[] = {
        {document("Brief.PDF"), 0, true},
        {document("old.Doc"), 1, true},
        {document("call sheet.docx"), 0, true},
        {document("letter.RTF"), 2, true},
        {document("notes.txt", 60'000'000), 0, true},
        {document("plan.MD"), 3, true},
        {QUrl::fromLocalFile(inPath("kept.rtfd")), 0, false},
        {document("brief.pages"), 0, false},
        {document("brief.odt"), 0, false},
        {document("large.pdf", 60'000'001), 0, false},
        {QUrl::fromLocalFile(inPath("stalls.pdf")), 0, false},
        {QUrl(QStringLiteral("https://example.com/brief.pdf")), 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toString().toStdString());
        // Cleared for each case, so that a refusal has to set the problem itself and cannot pass
        // on the one before it.
        model->setProblem(std::nullopt);
        const Board before = *model->board(id(2));
        const std::size_t stored = mediaFiles();
        const auto card = attach(c.url, 2, std::nullopt, c.index);
        if (!c.kept) {
            EXPECT_FALSE(card);
            EXPECT_EQ(model->problem(), WendleWords::documentNotKept());
            EXPECT_EQ(*model->board(id(2)), before);
            EXPECT_EQ(mediaFiles(), stored) << "nothing kept";
            continue;
        }
        ASSERT_TRUE(card);
        EXPECT_EQ(model->problem(), std::nullopt);
        const Board after = *model->board(id(2));
        ASSERT_EQ(after.free.size(), before.free.size() + 1);
        const FreeCard& made = after.free.back();
        EXPECT_EQ(made.id, *card);
        EXPECT_EQ(made.kind, FreeKind::file);
        EXPECT_EQ(made.title, QFileInfo(c.url.toLocalFile()).fileName());
        ASSERT_TRUE(made.media);
        EXPECT_EQ(QFileInfo(store->url(made.media->file)).size(), QFileInfo(c.url.toLocalFile()).size());
        EXPECT_EQ(made.z, before.nextZ());
        // Cards without a given point step 26 down and right, back to the start after six. The
        // first has k = 0 and lands at (880, 740); the fourth, with three cards before it and
        // index 2, has k = 5 and lands at (1010, 870); the sixth has (5 + 3) % 6 = 2 and lands at
        // (932, 792).
        const double k = double((before.free.size() + std::size_t(c.index)) % 6);
        EXPECT_EQ(Point(made.x, made.y), Point(1000 - 120 + 26 * k, 800 - 60 + 26 * k));
    }
    model->setScreen(WendleModel::Screen::board(id(2)));
    model->undo();
    EXPECT_EQ(model->board(id(2))->free.size(), 5u) << "each card its own undo step";
}

TEST_F(DocumentCardsTest, ACardGoesUnderTheShotListOrWhereItIsPutNeverLeftOfOrAbove20) {
    const Board one = *model->board(id(1));
    // The frame is worked out from the board as it was before the card, so the card itself has no
    // part in it.
    const Rect shots = sectionFrames(one.sections, one).value(id(71));
    const auto under = attach(document("a.pdf"), 1);
    ASSERT_TRUE(under);
    const FreeCard placed = model->board(id(1))->free.back();
    EXPECT_EQ(Point(placed.x, placed.y), Point(shots.minX(), shots.maxY() + 40));

    // This camera would put the card at (50 - 120, 30 - 60) = (-70, -30), so both coordinates are
    // raised to 20.
    model->setCamera({50, 30});
    ASSERT_TRUE(attach(document("b.txt"), 2));
    EXPECT_EQ(Point(model->board(id(2))->free.back().x, model->board(id(2))->free.back().y), Point(20, 20));
    // Each coordinate is held to 20 on its own: 5 is raised and 300 stays. The board already has a
    // card, yet no cascade step is added to a given point.
    ASSERT_TRUE(attach(document("c.md"), 2, Point{5, 300}));
    EXPECT_EQ(Point(model->board(id(2))->free.back().x, model->board(id(2))->free.back().y), Point(20, 300));
    // A board gone meanwhile: nothing changes and nothing is said.
    model->setProblem(std::nullopt);
    EXPECT_FALSE(attach(document("d.md"), 9));
    EXPECT_EQ(model->problem(), std::nullopt);
}

TEST_F(DocumentCardsTest, ABriefIsReadByItsKindAndOnlyFromRegularFiles) {
    auto write = [&](const QString& name, const QByteArray& bytes) {
        DocumentFixtures::writeFile(inPath(name), bytes);
        return QUrl::fromLocalFile(inPath(name));
    };
    DocumentFixtures::writeThreePagePdf(inPath("brief.pdf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(inPath("stalls.txt")).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(inPath("stalls.xyz")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(inPath("folder.md")));
    // An empty file is a brief with empty text, which differs from none. A lone byte E9 is not
    // valid UTF-8, so that file gives none instead of text with a replacement character.
    const struct {
        QUrl url;
        std::optional<QString> text;
    } cases[] = {
        {write("notes.TXT", "Caf\xc3\xa9 at 7\n"), QStringLiteral("Caf\u00e9 at 7\n")},
        {write("notes.text", "plain"), QStringLiteral("plain")},
        {write("plan.md", "# Plan\n- **kit**"), QStringLiteral("# Plan\n- **kit**")},
        {write("plan.markdown", ""), QString()},
        {write("bad.txt", "caf\xe9"), std::nullopt},
        {QUrl::fromLocalFile(inPath("brief.pdf")),
         QStringLiteral("%1\n%2\n%3").arg(DocumentFixtures::kPdfPageTexts[0], DocumentFixtures::kPdfPageTexts[1],
                                          DocumentFixtures::kPdfPageTexts[2])},
        {write("letter.rtf", "{\\rtf1 Dear client}"), QStringLiteral("Dear client")},
        {QUrl::fromLocalFile(inPath("stalls.txt")), std::nullopt},
        {QUrl::fromLocalFile(inPath("stalls.xyz")), std::nullopt},
        {QUrl::fromLocalFile(inPath("folder.md")), std::nullopt},
        {write("brief.pages", "text"), std::nullopt},
        {QUrl(QStringLiteral("https://example.com/brief.txt")), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toString().toStdString());
        EXPECT_EQ(brief(c.url), c.text);
    }
}

// The model closes while a document card's text is still being read (its
// antiword hangs): the read ends at once with none, the reader and its
// antiword are ended, and the board and its card are kept as they were.
TEST_F(DocumentCardsTest, ClosingWhileADocumentIsReadEndsTheReadAndKeepsTheBoard) {
    const std::optional<QUuid> card = attach(document("old brief.doc"), 1, Point{100, 100});
    ASSERT_TRUE(card);
    const std::optional<QString> kept = model->documents().fileOf(model->board(id(1))->free.back());
    ASSERT_TRUE(kept);
    // Taken before the read starts, as the measure for the end. The count below makes sure the
    // card has already been stored; without it, two boards lacking the card would compare equal.
    const std::vector<Board> saved = storedBoards();
    ASSERT_EQ(saved[0].free.size(), 1u);

    const QString program = inPath("antiword");
    // One process sleeping, its command line naming the stand-in.
    DocumentFixtures::writeFile(program, "#!/bin/sh\nexec perl -e 'sleep 600' \"$0\"\n");
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ::setenv("VESKAR_ANTIWORD", QFile::encodeName(program).constData(), 1);
    const QFuture<std::optional<QString>> read = model->documents().readBrief(QUrl::fromLocalFile(*kept));
    std::vector<pid_t> running;
    EXPECT_TRUE(waitFor([&] { return !(running = DocumentFixtures::processesRunning(program)).empty(); }));
    ::unsetenv("VESKAR_ANTIWORD");
    ASSERT_EQ(running.size(), 1u);

    // The future is held by the test, not the model, so it can still be asked after the model is
    // gone.
    model.reset();
    EXPECT_TRUE(waitFor([&] { return read.isFinished(); }));
    // Either no result or a result of none will do; only actual text fails.
    EXPECT_FALSE(read.resultCount() && read.result());
    EXPECT_TRUE(DocumentFixtures::endsSoon(running.front())) << "antiword outlived the closed model";
    EXPECT_EQ(storedBoards(), saved);
    EXPECT_TRUE(QFile::exists(*kept));
}

}  // namespace
