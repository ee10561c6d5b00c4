// The budget of a board over a real model and store: receipts kept from photos
// and PDFs (and refused), the files given up, and which changes are undo steps.
#include "FakePasteboard.h"
#include "Harness.h"
#include "PictureFiles.h"
#include "Support/TestVolumes.h"

#include "WendleModel/Budgets/BoardBudgets.h"
#include "WendleModel/Pictures/PhotoIntake.h"
#include "WendleModel/Removals/FileRemovals.h"
#include "WendleModel/WendleWords.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QPromise>

#include <algorithm>
#include <map>

#include <sys/stat.h>

using namespace wendle;
using namespace WendleHarness;

namespace {

class BudgetTest : public ModelTest {
protected:
    // Board 1 (a project): a budget section (81) without a budget yet.
    void SetUp() override {
        ModelTest::SetUp();
        Board one = board(1);
        one.sections = {BoardSection(id(81), SectionKind::budget, QStringLiteral("Budget"))};
        storeBoards({one});
        store = openStore();
        model = std::make_unique<WendleModel>(store, setup());
        model->setScreen(WendleModel::Screen::board(id(1)));
        QDir().mkpath(dir.filePath("in"));
    }
    BoardBudgets& budgets() const { return model->budgets(); }
    Budget budget() const { return *model->boardHandle(id(1))->sections.front().budget; }
    BudgetLine line(std::size_t n) const { return budget().lines.at(n); }
    QUuid lineID(std::size_t n) const { return line(n).id; }
    std::size_t steps() const { return undoSteps(*model, WendleModel::UndoScope::of(id(1))); }
    QString inPath(const QString& name) const { return dir.filePath("in/" + name); }
    QString file(const QString& name, const QByteArray& start, qint64 size) const {
        QFile f(inPath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(start) == start.size() && f.resize(size));
        return f.fileName();
    }
    QString photo(const QString& name, int w, int h) const {
        QFile f(inPath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(PictureFiles::encoded(PictureFiles::flat(w, h), "PNG")) > 0);
        return f.fileName();
    }
    bool receipt(const QString& path, std::size_t onLine = 0) {
        const QFuture<bool> job = budgets().setReceipt(path, lineID(onLine), id(81), id(1));
        EXPECT_TRUE(waitFor([&] { return job.isFinished(); }));
        return job.resultCount() && job.result();
    }
    void startBudget() { budgets().updateBudget(id(81), id(1), [](Budget&) {}); }
};

}  // namespace

// PDFs by extension in any case, within the limit and starting "%PDF"; other
// files as photos. What is refused says why, changes nothing and stores nothing.
TEST_F(BudgetTest, ReceiptsAreKeptFromPhotosAndPDFsAndRefusedOtherwise) {
    startBudget();
    ASSERT_EQ(::mkfifo(QFile::encodeName(inPath("stalls.pdf")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(inPath("folder.pdf")));
    const struct {
        QString path;
        bool kept;
    } cases[] = {
        {file("X.PDF", "%PDF-1.7\n", 100), true},
        {file("exact.pdf", "%PDF-1.4\n", 60'000'000), true},
        {file("large.pdf", "%PDF-1.4\n", 60'000'001), false},
        {file("fake.pdf", QByteArray("\x89PNG\r\n", 6), 100), false},
        {inPath("stalls.pdf"), false},
        {inPath("folder.pdf"), false},
        {photo("till.png", 3600, 1200), true},
        {file("notes.txt", "hello", 5), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        model->setProblem(std::nullopt);
        const Budget before = budget();
        const std::size_t stored = QDir(store->mediaFolder()).entryList(QDir::Files).size();
        EXPECT_EQ(receipt(c.path), c.kept);
        if (!c.kept) {
            EXPECT_EQ(model->problem(), WendleWords::receiptNotKept());
            EXPECT_EQ(budget(), before);
            EXPECT_EQ(QDir(store->mediaFolder()).entryList(QDir::Files).size(), stored);
            continue;
        }
        EXPECT_EQ(model->problem(), std::nullopt);
        ASSERT_TRUE(line(0).receipt);
        const MediaItem kept = *line(0).receipt;
        EXPECT_TRUE(QFile::exists(store->mediaFolder() + "/" + kept.file));
        if (c.path.endsWith(QLatin1String(".png"))) {
            EXPECT_TRUE(kept.file.endsWith(QLatin1String(".jpg")));
            EXPECT_EQ(QImage(store->mediaFolder() + "/" + kept.file).size(), QSize(1800, 600));
            EXPECT_EQ(kept.caption, std::nullopt);
            EXPECT_DOUBLE_EQ(kept.aspect, 3.0);
        } else {
            EXPECT_TRUE(line(0).receiptIsPDF());
            EXPECT_EQ(kept.caption, QFileInfo(c.path).fileName());
            EXPECT_DOUBLE_EQ(kept.aspect, 0.7072135785007072);
        }
    }
}

// A photo or a PDF the full disk has no room for is said to be that, in the
// store's words, never as a file of the wrong kind; the line keeps the receipt
// it had. A file that is no receipt is still said to be one. With room again
// the same files are kept.
TEST_F(BudgetTest, AReceiptTheDiskHasNoRoomForIsSaidSo) {
    TestVolumes::Volume volume(TestVolumes::Volume::Type::tmpfs);
    if (!volume.ok()) GTEST_SKIP() << volume.skipReason().toStdString();
    makeModelOn(volume.mountPoint());
    model->update(id(1), [](Board& b) { b.sections = {BoardSection(id(81), SectionKind::budget, QStringLiteral("Budget"))}; });
    startBudget();
    ASSERT_TRUE(receipt(file("old.pdf", "%PDF-1.4\n", 100)));
    const MediaItem old = *line(0).receipt;
    const QString pdf = file("till.pdf", "%PDF-1.7\n", 256 * 1024);
    const QString png = photo("till.png", 900, 300);
    QFile filler(volume.mountPoint() + "/filler");
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    fillUp(filler);
    const struct {
        QString path;
        QString problem;
    } cases[] = {
        {pdf, QStringLiteral("Couldn't save: No space left on device.")},
        {png, QStringLiteral("Couldn't save: No space left on device.")},
        {file("notes.txt", "hello", 5), WendleWords::receiptNotKept()},
        {file("large.pdf", "%PDF-1.4\n", 60'000'001), WendleWords::receiptNotKept()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        model->setProblem(std::nullopt);
        EXPECT_FALSE(receipt(c.path));
        EXPECT_EQ(model->problem(), c.problem);
        EXPECT_EQ(line(0).receipt, old);
    }
    filler.close();
    ASSERT_TRUE(filler.remove());
    for (const QString& path : {pdf, png}) {
        SCOPED_TRACE(path.toStdString());
        model->setProblem(std::nullopt);
        EXPECT_TRUE(receipt(path));
        EXPECT_EQ(model->problem(), std::nullopt);
        ASSERT_TRUE(line(0).receipt);
        EXPECT_NE(line(0).receipt->file, old.file);
    }
    model.reset();
    store.reset();
}

// A replaced receipt's file is queued, stays on disk, and Undo shows it again;
// removing a line or a receipt queues its file, a line without one nothing.
TEST_F(BudgetTest, ReceiptsLetGoWaitForQuitAndComeBackWithUndo) {
    startBudget();
    ASSERT_TRUE(receipt(file("first.pdf", "%PDF-1", 10)));
    const MediaItem first = *line(0).receipt;
    ASSERT_TRUE(receipt(file("second.pdf", "%PDF-1", 10)));
    EXPECT_NE(line(0).receipt->file, first.file);
    EXPECT_TRUE(model->removals().pending().contains(first.file));
    EXPECT_TRUE(QFile::exists(store->mediaFolder() + "/" + first.file));
    model->undo();
    EXPECT_EQ(line(0).receipt, first);

    const QString kept = line(0).receipt->file;
    budgets().removeBudgetLine(lineID(0), id(81), id(1));
    EXPECT_TRUE(model->removals().pending().contains(kept));
    const std::set<QString> queued = model->removals().pending();
    budgets().removeBudgetLine(lineID(0), id(81), id(1));  // a blank line
    EXPECT_EQ(model->removals().pending(), queued);

    ASSERT_TRUE(receipt(file("third.pdf", "%PDF-1", 10)));
    const QString third = line(0).receipt->file;
    budgets().removeReceipt(lineID(0), id(81), id(1));
    EXPECT_EQ(line(0).receipt, std::nullopt);
    EXPECT_TRUE(model->removals().pending().contains(third));
}

// Receipts replaced, removed and brought back by Undo and Redo, one of them
// named by two lines: quitting deletes only the files no line names, and
// after a restart (no undo history) the ones kept read back as stored. There
// a receipt let go goes at the next quit.
TEST_F(BudgetTest, AtQuitOnlyReceiptsNoLineNamesAreDeleted) {
    startBudget();
    ASSERT_TRUE(receipt(file("shared.pdf", "%PDF-shared", 20), 0));
    const MediaItem shared = *line(0).receipt;
    ASSERT_TRUE(receipt(file("kept.pdf", "%PDF-kept", 20), 1));
    const MediaItem kept = *line(1).receipt;
    const QUuid keptLine = lineID(1);
    ASSERT_TRUE(receipt(file("replacing.pdf", "%PDF-replacing", 20), 1));
    const QString replacing = line(1).receipt->file;
    model->undo();
    model->redo();
    model->undo();
    ASSERT_EQ(line(1).receipt, kept);
    ASSERT_TRUE(receipt(file("removed.pdf", "%PDF-removed", 20), 2));
    const QString removed = line(2).receipt->file;
    budgets().removeReceipt(lineID(2), id(81), id(1));
    model->undo();
    ASSERT_EQ(line(2).receipt->file, removed);
    model->redo();
    ASSERT_FALSE(line(2).receipt);
    // A second line naming the shared file, as a board taken in as a copy does; the first line goes.
    budgets().updateBudget(id(81), id(1), [&](Budget& b) {
        b.lines.push_back(BudgetLine(id(91), {}, 5.0, std::nullopt, shared));
    });
    budgets().removeBudgetLine(lineID(0), id(81), id(1));
    const std::map<QString, QByteArray> bytes{{shared.file, *store->mediaData(shared.file)},
                                              {kept.file, *store->mediaData(kept.file)}};

    model->appWillTerminate();
    EXPECT_TRUE(QFileInfo::exists(store->url(shared.file))) << "the other line names it";
    EXPECT_TRUE(QFileInfo::exists(store->url(kept.file))) << "Undo brought it back";
    EXPECT_FALSE(QFileInfo::exists(store->url(replacing))) << "Undo took it off";
    EXPECT_FALSE(QFileInfo::exists(store->url(removed))) << "Redo took it off";

    model.reset();
    makeModel().setScreen(WendleModel::Screen::board(id(1)));
    EXPECT_FALSE(model->canUndo());
    const auto onLine = [&](const QUuid& l) {
        const Budget b = budget();
        const auto at = std::find_if(b.lines.begin(), b.lines.end(), [&](const BudgetLine& x) { return x.id == l; });
        return at == b.lines.end() ? std::nullopt : at->receipt;
    };
    ASSERT_EQ(onLine(id(91)), shared);
    ASSERT_EQ(onLine(keptLine), kept);
    for (const auto& [name, was] : bytes) EXPECT_EQ(store->mediaData(name), was) << name.toStdString();

    budgets().removeBudgetLine(id(91), id(81), id(1));
    model->undo();
    EXPECT_EQ(onLine(id(91)), shared);
    model->redo();
    model->appWillTerminate();
    EXPECT_FALSE(QFileInfo::exists(store->url(shared.file)));
    EXPECT_TRUE(QFileInfo::exists(store->url(kept.file)));
}

// A receipt kept once its line has gone belongs to nothing: its file waits
// for quit with the others given up, and the board is as it was.
TEST_F(BudgetTest, AReceiptForALineGoneMeanwhileIsGivenUp) {
    startBudget();
    const Budget before = budget();
    const QDir media(store->mediaFolder());
    const QStringList filesBefore = media.entryList(QDir::Files);
    const QFuture<bool> job = budgets().setReceipt(file("late.pdf", "%PDF-1", 10), QUuid::createUuid(), id(81), id(1));
    ASSERT_TRUE(waitFor([&] { return job.isFinished(); }));
    EXPECT_TRUE(job.result()) << "the file was stored";
    QStringList stored = media.entryList(QDir::Files);
    for (const QString& f : filesBefore) stored.removeAll(f);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_TRUE(model->removals().pending().contains(stored.front()));
    EXPECT_EQ(budget(), before);
}

// Two files given to one line in quick turn: the one given last stays the
// line's receipt whichever of them is stored first, and the other's file is
// given up.
TEST_F(BudgetTest, TheReceiptGivenLastStaysWhicheverIsKeptFirst) {
    for (const bool lastKeptFirst : {false, true}) {
        SCOPED_TRACE(lastKeptFirst ? "the last given is kept first" : "the first given is kept first");
        startBudget();
        std::map<QString, std::shared_ptr<QPromise<PhotoIntake::Taken>>> held;
        budgets().setReceiptKeeper([&](const QString& file) {
            auto promise = std::make_shared<QPromise<PhotoIntake::Taken>>();
            promise->start();
            held[file] = promise;
            return promise->future();
        });
        const auto keep = [&](const QString& file) {
            MediaItem item(QUuid::createUuid(), store->saveMedia("%PDF-1", QStringLiteral("pdf")),
                           BoardBudgets::kPDFAspect, std::nullopt, false);
            item.caption = file;
            held.at(file)->addResult(PhotoIntake::Taken{item, std::nullopt});
            held.at(file)->finish();
            return item;
        };
        const QFuture<bool> first = budgets().setReceipt(QStringLiteral("first.pdf"), lineID(0), id(81), id(1));
        const QFuture<bool> last = budgets().setReceipt(QStringLiteral("last.pdf"), lineID(0), id(81), id(1));
        MediaItem firstItem, lastItem;
        for (const QString& file : lastKeptFirst ? QStringList{"last.pdf", "first.pdf"} : QStringList{"first.pdf", "last.pdf"}) {
            (file == QLatin1String("last.pdf") ? lastItem : firstItem) = keep(file);
            const QFuture<bool>& job = file == QLatin1String("last.pdf") ? last : first;
            ASSERT_TRUE(waitFor([&] { return job.isFinished(); }));
            EXPECT_TRUE(job.result());
        }
        ASSERT_TRUE(line(0).receipt);
        EXPECT_EQ(line(0).receipt->file, lastItem.file);
        EXPECT_TRUE(model->removals().pending().contains(firstItem.file));
        EXPECT_FALSE(model->removals().pending().contains(lastItem.file));
        budgets().removeBudgetLine(lineID(0), id(81), id(1));
        budgets().setReceiptKeeper({});
    }
}

// A receipt kept just as the program quits, its line not changed yet: quitting
// puts it on its line, saved there, and its file stays.
TEST_F(BudgetTest, AReceiptKeptAsTheProgramQuitsIsSavedOnItsLine) {
    startBudget();
    auto held = std::make_shared<QPromise<PhotoIntake::Taken>>();
    held->start();
    budgets().setReceiptKeeper([held](const QString&) { return held->future(); });
    const QFuture<bool> job = budgets().setReceipt(QStringLiteral("late.pdf"), lineID(0), id(81), id(1));
    const MediaItem kept(QUuid::createUuid(), store->saveMedia("%PDF-1", QStringLiteral("pdf")), BoardBudgets::kPDFAspect,
                         std::nullopt, false);
    held->addResult(PhotoIntake::Taken{kept, std::nullopt});
    held->finish();  // kept; the line not changed yet
    ASSERT_FALSE(job.isFinished());

    model->appWillTerminate();
    ASSERT_TRUE(line(0).receipt);
    EXPECT_EQ(line(0).receipt->file, kept.file);
    EXPECT_TRUE(QFileInfo::exists(store->url(kept.file)));
    const std::vector<Board> saved = storedBoards();
    const auto first = std::find_if(saved.begin(), saved.end(), [](const Board& b) { return b.id == id(1); });
    ASSERT_NE(first, saved.end());
    ASSERT_TRUE(first->sections.front().budget);
    EXPECT_EQ(first->sections.front().budget->lines.at(0).receipt, line(0).receipt);
    budgets().setReceiptKeeper({});
}

// Typing in a run is one step; adding, removing, a receipt and the share are
// each a step of their own right after typing.
TEST_F(BudgetTest, CommandsAreStepsOfTheirOwnAndTypingMerges) {
    model->setIsTyping([] { return true; });
    const auto type = [&](double amount) {
        time.advance(0.2);
        budgets().updateBudget(id(81), id(1), [&](Budget& b) { b.lines.front().amount = amount; });
    };
    type(1);
    type(12);
    type(120);
    EXPECT_EQ(steps(), 1u);
    EXPECT_EQ(budget().lines.size(), Budget::starting().lines.size());
    EXPECT_EQ(line(0).amount, 120);

    const std::function<void()> commands[] = {
        [&] { budgets().addBudgetLine(id(81), lineID(0), id(1)); },
        [&] { budgets().removeBudgetLine(lineID(1), id(81), id(1)); },
        [&] { EXPECT_TRUE(receipt(file("r.pdf", "%PDF-1", 10))); },
        [&] { budgets().removeReceipt(lineID(0), id(81), id(1)); },
        [&] { budgets().setBudgetShare(BudgetShare::make(true, false), id(1)); },
    };
    std::size_t expected = 1;
    for (const auto& command : commands) {
        time.advance(2);  // a fresh run of typing, then the command at once
        type(line(0).amount.value_or(0) + 1);
        type(line(0).amount.value_or(0) + 1);
        command();
        expected += 2;
        EXPECT_EQ(steps(), expected);
    }
    EXPECT_EQ(model->board(id(1))->budgetShare, BudgetShare::make(true, false));
    model->undo();
    EXPECT_EQ(model->board(id(1))->budgetShare, std::nullopt);
}

// A new line goes right below the line named, at the end when there is no
// such line or none is named; an unknown section is left alone.
TEST_F(BudgetTest, NewLinesGoBelowTheirLineOrAtTheEnd) {
    startBudget();
    const std::vector<QUuid> start{lineID(0), lineID(1), lineID(2)};
    const QUuid middle = budgets().addBudgetLine(id(81), start[0], id(1));
    const QUuid afterUnknown = budgets().addBudgetLine(id(81), QUuid::createUuid(), id(1));
    const QUuid unnamed = budgets().addBudgetLine(id(81), std::nullopt, id(1));
    std::vector<QUuid> order;
    const Budget now = budget();
    for (const BudgetLine& l : now.lines) order.push_back(l.id);
    EXPECT_EQ(order, (std::vector<QUuid>{start[0], middle, start[1], start[2], afterUnknown, unnamed}));

    const std::size_t before = steps();
    budgets().addBudgetLine(id(99), std::nullopt, id(1));
    budgets().updateBudget(id(81), id(99), [](Budget& b) { b.total = 5; });
    EXPECT_EQ(steps(), before);
    EXPECT_EQ(budget().lines.size(), 6u);
}

// A setup change is a step of its own even right after typing; the budget
// read back is the section's, or the starting one where there is none.
TEST_F(BudgetTest, SetupChangesAreStepsOfTheirOwn) {
    EXPECT_EQ(budgets().budget(id(81), id(1)).columns, Budget::starting().columns);
    EXPECT_EQ(budgets().budget(id(99), id(1)).lines.size(), Budget::starting().lines.size());
    model->setIsTyping([] { return true; });
    budgets().updateBudget(id(81), id(1), [](Budget& b) { b.total = 1; });
    time.advance(0.2);
    budgets().changeBudget(id(81), id(1), [](Budget& b) { b.cents = true; });
    time.advance(0.2);
    budgets().changeBudget(id(81), id(1), [](Budget& b) { b.currency = QStringLiteral("NZD"); });
    EXPECT_EQ(steps(), 3u);
    EXPECT_EQ(budgets().budget(id(81), id(1)).currency, QStringLiteral("NZD"));
    model->undo();
    EXPECT_EQ(budget().currency, std::nullopt);
    EXPECT_TRUE(budget().cents);
}

// The receipt viewer's request names a line; the line is read as the board
// holds it now, and is none once it has gone.
TEST_F(BudgetTest, TheViewedReceiptIsReadFromTheBoard) {
    startBudget();
    int said = 0;
    QObject::connect(&budgets(), &BoardBudgets::changed, [&] { ++said; });
    ASSERT_TRUE(receipt(file("bill.pdf", "%PDF-1.4", 20)));
    budgets().viewReceipt(lineID(0), id(81), id(1));
    budgets().viewReceipt(lineID(0), id(81), id(1));
    EXPECT_EQ(said, 1) << "the same request is said once";
    ASSERT_TRUE(budgets().viewedLine());
    EXPECT_EQ(budgets().viewedLine()->receipt->caption, QStringLiteral("bill.pdf"));
    budgets().removeReceipt(lineID(0), id(81), id(1));
    EXPECT_FALSE(budgets().viewedLine()->receipt);
    budgets().removeBudgetLine(lineID(0), id(81), id(1));
    EXPECT_FALSE(budgets().viewedLine());
    budgets().setViewingReceipt(std::nullopt);
    EXPECT_EQ(said, 2);
    EXPECT_FALSE(budgets().viewedLine());
}

// The CSV goes on the clipboard only once the section holds a budget: until
// then the clipboard keeps what another program put there.
TEST_F(BudgetTest, CopyingTheCsvWaitsForABudget) {
    FakePasteboard pasteboard;
    pasteboard.plain = QStringLiteral("theirs");
    EXPECT_FALSE(budgets().copyBudgetCSV(id(1), pasteboard));
    EXPECT_EQ(pasteboard.plain, QStringLiteral("theirs"));
    EXPECT_EQ(pasteboard.count, 0);

    startBudget();
    budgets().updateBudget(id(81), id(1), [](Budget& b) {
        b.lines[0].text["item"] = "Van hire";
        b.lines[0].amount = 120;
    });
    EXPECT_TRUE(budgets().copyBudgetCSV(id(1), pasteboard));
    EXPECT_EQ(pasteboard.plain, QStringLiteral("Item,Group,Amount\nVan hire,,120\nTotal,,120\n"));
    EXPECT_FALSE(budgets().copyBudgetCSV(id(2), pasteboard)) << "no such board";
}
