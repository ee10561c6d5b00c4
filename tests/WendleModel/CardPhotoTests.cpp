#include "FakePasteboard.h"
#include "Harness.h"
#include "HeldPicturePool.h"
#include "PictureFiles.h"
#include "WendleModel/Pictures/PhotoIntake.h"
#include "WendleModel/Removals/FileRemovals.h"
#include "WendleModel/SystemPasteboard.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTimer>
#include <atomic>
#include <functional>

using namespace wendle;
using namespace WendleHarness;

namespace {

// Board 1 in front with an image card holding a stored picture (700), an
// empty image card (701) and a shot card linked to a shot (702).
class CardPhotoTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        oldFile = openStore()->saveMedia(PictureFiles::encoded(PictureFiles::flat(40, 30), "JPEG"), "jpg");
        Board b = board(1);
        FreeCard held(id(700), FreeKind::image, 100, 100, 200);
        held.media = MediaItem(id(800), oldFile, 4.0 / 3.0, std::nullopt, false);
        FreeCard empty(id(701), FreeKind::image, 400, 100, 200);
        FreeCard shot(id(702), FreeKind::shot, 700, 100);
        shot.shot = id(900);
        b.free = {held, empty, shot};
        Shot planned = Board::blankShot();
        planned.id = id(900);
        b.scenes = {ShotScene{id(950), "Scene 1", {}, {}, {planned}}};
        storeBoards({b});
        makeModel();
        model->setScreen(WendleModel::Screen::board(id(1)));
        model->pictures().cache().insert(oldFile, new QImage(4, 4, QImage::Format_RGB32), 64);
    }
    FreeCard card(int n) const {
        const auto shown = model->boardHandle(id(1));
        for (const FreeCard& c : shown->free)
            if (c.id == id(n)) return c;
        ADD_FAILURE() << "no card " << n;
        return {};
    }
    QUrl photoFile(const QString& name, int w, int h) const {
        const QString path = dir.path() + u'/' + name;
        EXPECT_TRUE(PictureFiles::flat(w, h).save(path, "PNG"));
        return QUrl::fromLocalFile(path);
    }
    void finish(const WendleModel::Task& task) {
        ASSERT_TRUE(waitFor([&] { return task.isFinished(); }));
        QCoreApplication::processEvents();
    }
    std::size_t undoSteps() const {
        return WendleHarness::undoSteps(*model, WendleModel::UndoScope::of(id(1)));
    }

    QString oldFile;
    FakePasteboard pasteboard;
};

}  // namespace

// A photo file replaces the card's picture, stored as a JPEG of its own, the
// width untouched; the old file leaves the cache and waits for quit, and one
// undo brings the old picture back. A card without a picture queues nothing.
TEST_F(CardPhotoTest, AFileReplacesTheCardPictureInOneStep) {
    struct Case {
        int card;
        int w, h;
        bool queuesOld;
    };
    for (const Case& c : std::vector<Case>{{700, 600, 400, true}, {701, 300, 600, false}}) {
        SCOPED_TRACE(c.card);
        const std::size_t steps = undoSteps();
        const std::set<QString> queued = model->removals().pending();
        finish(model->pictures().setCardPhoto(id(c.card), photoFile(QString("p%1.png").arg(c.card), c.w, c.h), id(1)));
        const FreeCard after = card(c.card);
        ASSERT_TRUE(after.media);
        EXPECT_NE(after.media->file, oldFile);
        EXPECT_TRUE(after.media->file.endsWith(".jpg"));
        EXPECT_DOUBLE_EQ(after.media->aspect, double(c.w) / c.h);
        EXPECT_EQ(after.width, 200);
        const auto bytes = openStore()->mediaData(after.media->file);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(QImage::fromData(*bytes).size(), QSize(c.w, c.h));
        EXPECT_EQ(undoSteps(), steps + 1);
        std::set<QString> expected = queued;
        if (c.queuesOld) expected.insert(oldFile);
        EXPECT_EQ(model->removals().pending(), expected);
        EXPECT_FALSE(model->problem());
    }
    EXPECT_FALSE(model->pictures().cache().contains(oldFile));
    model->undo();
    model->undo();
    EXPECT_EQ(card(700).media->file, oldFile);
    EXPECT_FALSE(card(701).media);
}

// What is not a readable picture is said, and the card keeps its picture.
TEST_F(CardPhotoTest, AFileThatIsNotAPhotoLeavesTheCardAlone) {
    const QString text = dir.path() + "/notes.jpg";
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("just some words, not a picture");
    f.close();
    for (const QUrl& url : {QUrl::fromLocalFile(text), QUrl::fromLocalFile(dir.path() + "/gone.png"),
                            QUrl("https://example.com/a.jpg")}) {
        SCOPED_TRACE(url.toString().toStdString());
        model->setProblem(std::nullopt);
        finish(model->pictures().setCardPhoto(id(700), url, id(1)));
        EXPECT_EQ(model->problem(), QString("That file isn't a photo Veskar Wendle can read."));
        EXPECT_EQ(card(700).media->file, oldFile);
        EXPECT_EQ(undoSteps(), 0u);
        EXPECT_TRUE(model->removals().pending().empty());
    }
}

// The clipboard's picture goes into the card: a landscape one widens an image
// card to 300, a portrait one leaves it at 200.
TEST_F(CardPhotoTest, APastedPictureReplacesThePhotoAndWidensForLandscape) {
    struct Case {
        int card;
        int w, h;
        double width;
    };
    for (const Case& c : std::vector<Case>{{700, 600, 400, 300}, {701, 400, 600, 200}}) {
        SCOPED_TRACE(c.card);
        pasteboard.picture = PictureFiles::encoded(PictureFiles::flat(c.w, c.h), "PNG");
        const auto task = model->pictures().pastePhoto(id(c.card), id(1), pasteboard);
        ASSERT_TRUE(task);
        finish(*task);
        const FreeCard after = card(c.card);
        ASSERT_TRUE(after.media);
        EXPECT_DOUBLE_EQ(after.media->aspect, double(c.w) / c.h);
        EXPECT_EQ(after.width, c.width);
        EXPECT_TRUE(openStore()->mediaData(after.media->file));
    }
    EXPECT_EQ(model->removals().pending(), std::set<QString>{oldFile});
    EXPECT_FALSE(model->pictures().cache().contains(oldFile));
}

// No picture on the clipboard: no job, the sentence said, the card as it
// was. Bytes that are none are not looked at on the GUI thread: the job
// answers at once (and the GUI thread turns) while the picture pool is held,
// and says the same once the intake has read them.
TEST_F(CardPhotoTest, PastingWithoutAPictureSaysSoAndReadsNothingOnTheGuiThread) {
    const QString none = QStringLiteral(
        "There's no photo on the clipboard. Copy one (or take a screenshot with Ctrl+Shift+Print) and try again.");
    for (const std::optional<QByteArray>& bytes : {std::optional<QByteArray>(), std::optional<QByteArray>("")}) {
        pasteboard.picture = bytes;
        model->setProblem(std::nullopt);
        EXPECT_FALSE(model->pictures().pastePhoto(id(700), id(1), pasteboard));
        EXPECT_EQ(model->problem(), none);
        EXPECT_EQ(card(700).media->file, oldFile);
    }
    pasteboard.picture = QByteArray("not a picture");
    model->setProblem(std::nullopt);
    auto held = std::make_unique<HeldPicturePool>();
    const auto task = model->pictures().pastePhoto(id(700), id(1), pasteboard);
    ASSERT_TRUE(task) << "the bytes were read on the GUI thread";
    bool turned = false;
    QTimer::singleShot(0, [&] { turned = true; });
    ASSERT_TRUE(waitFor([&] { return turned; }));
    EXPECT_FALSE(task->isFinished());
    EXPECT_FALSE(model->problem());
    held->release();
    finish(*task);
    EXPECT_EQ(model->problem(), none);
    EXPECT_EQ(card(700).media->file, oldFile);
    EXPECT_EQ(undoSteps(), 0u);
}

// A card linked to a shot gives the shot its frame, uncropped, and stays as
// it is; the frame a second picture replaces waits for quit.
TEST_F(CardPhotoTest, AShotCardGivesItsShotTheFrame) {
    const auto frame = [&] { return model->board(id(1))->shots().at(0).frame; };
    finish(model->pictures().setCardPhoto(id(702), photoFile("frame.png", 300, 200), id(1)));
    ASSERT_TRUE(frame());
    EXPECT_DOUBLE_EQ(frame()->aspect, 1.5);
    EXPECT_FALSE(frame()->edits) << "a shot card's photo is not cropped";
    const QString first = frame()->file;
    EXPECT_TRUE(openStore()->mediaData(first));
    pasteboard.picture = PictureFiles::encoded(PictureFiles::flat(200, 300), "PNG");
    const auto task = model->pictures().pastePhoto(id(702), id(1), pasteboard);
    ASSERT_TRUE(task);
    finish(*task);
    ASSERT_TRUE(frame());
    EXPECT_NE(frame()->file, first);
    EXPECT_NEAR(frame()->aspect, 2.0 / 3, 1e-9);
    EXPECT_EQ(model->removals().pending(), std::set<QString>{first});
    EXPECT_FALSE(card(702).media);
    EXPECT_EQ(undoSteps(), 2u);
}

// A picture another program put on the system clipboard is pasted.
TEST_F(CardPhotoTest, PastesFromTheSystemClipboard) {
    QGuiApplication::clipboard()->setImage(PictureFiles::flat(500, 250));
    SystemPasteboard system(QGuiApplication::clipboard());
    const auto task = model->pictures().pastePhoto(id(701), id(1), system);
    ASSERT_TRUE(task);
    finish(*task);
    ASSERT_TRUE(card(701).media);
    EXPECT_DOUBLE_EQ(card(701).media->aspect, 2.0);
    EXPECT_EQ(card(701).width, 300);
    QGuiApplication::clipboard()->clear();
}

// An answer names what it replaces: a card's photo, a shot's frame or a
// section picture asked for again, by the same way or another (or the frame
// removed) while the first photo is still being read, the first lands last
// and changes nothing; its stored file is given up, and nothing is said of it.
TEST_F(CardPhotoTest, AnOlderPhotoLandingLastLeavesTheNewerOne) {
    // The newer ask is read while the older one holds a thread of the pool.
    ASSERT_GE(PictureReading::pool().maxThreadCount(), 2);
    model->update(id(1), [&](Board& b) {
        b.sections = {BoardSection(id(850), SectionKind::moodboard, QStringLiteral("Mood"),
                                   {MediaItem(id(810), oldFile, 4.0 / 3.0, std::nullopt, false)})};
    });
    using Shown = std::function<std::optional<MediaItem>()>;
    using Ask = std::function<WendleModel::Task(const QUrl&)>;
    const Shown cardPhoto = [&] { return card(700).media; };
    const Shown shotFrame = [&] { return model->board(id(1))->shots().at(0).frame; };
    const Shown sectionPicture = [&] { return std::optional(model->board(id(1))->sections.at(0).items.at(0)); };
    const Ask dropFrame = [&](const QUrl& photo) { return model->shots().dropShotFrame(id(900), photo.toLocalFile(), 1, id(1)); };
    // The photo's bytes pasted on the shot card.
    const Ask pasteOnShotCard = [&](const QUrl& photo) {
        QFile f(photo.toLocalFile());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        pasteboard.picture = f.readAll();
        const auto task = model->pictures().pastePhoto(id(702), id(1), pasteboard);
        EXPECT_TRUE(task);
        return task ? *task : WendleModel::Task{};
    };
    struct Case {
        const char* what;
        Ask older;
        Ask newer;  // none: the older ask again
        Shown shown;
        std::function<void()> instead;  // the change made meanwhile in place of a newer ask
    };
    const std::vector<Case> cases{
        {"a card's photo", [&](const QUrl& photo) { return model->pictures().setCardPhoto(id(700), photo, id(1)); }, {},
         cardPhoto, {}},
        {"a shot card's frame", [&](const QUrl& photo) { return model->pictures().setCardPhoto(id(702), photo, id(1)); },
         {}, shotFrame, {}},
        {"a frame dropped on the shot", dropFrame, {}, shotFrame, {}},
        {"a frame dropped, then a photo pasted on the shot card", dropFrame, pasteOnShotCard, shotFrame, {}},
        {"a photo pasted on the shot card, then a frame dropped", pasteOnShotCard, dropFrame, shotFrame, {}},
        {"a section picture", [&](const QUrl& photo) { return model->pictures().replacePicture(id(810), photo.toLocalFile(), id(1)); },
         {}, sectionPicture, {}},
        {"a frame removed meanwhile", dropFrame, {}, shotFrame, [&] { model->shots().removeShotFrame(id(900), id(1)); }},
        {"a paste, then the frame removed", pasteOnShotCard, {}, shotFrame,
         [&] { model->shots().removeShotFrame(id(900), id(1)); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        const QUrl wide = photoFile(QString("wide%1.png").arg(n), 600, 300);
        const QUrl tall = photoFile(QString("tall%1.png").arg(n), 200, 400);
        QSemaphore release;
        std::atomic<bool> held = false;
        // The older ask is read first: only its read is held.
        PhotoIntake::setHold([&](const PhotoIntake::Input&) {
            if (held.exchange(true)) return;
            release.acquire();
        });
        const auto letGo = qScopeGuard([&] {  // a failure half-way leaves no read waiting on this test
            PhotoIntake::setHold({});
            release.release(100);
        });
        const WendleModel::Task older = c.older(wide);
        ASSERT_TRUE(waitFor([&] { return held.load(); }));
        if (c.instead) {
            c.instead();
        } else {
            finish((c.newer ? c.newer : c.older)(tall));
            ASSERT_TRUE(c.shown());
            EXPECT_LT(c.shown()->aspect, 1) << "the newer, tall photo";
        }
        const std::optional<MediaItem> newer = c.shown();
        const std::size_t given = model->removals().pending().size();
        release.release();
        finish(older);
        EXPECT_EQ(c.shown(), newer) << "the older answer changed nothing";
        EXPECT_EQ(model->removals().pending().size(), given + 1) << "its stored file is given up";
        EXPECT_FALSE(model->problem());
    }
}
