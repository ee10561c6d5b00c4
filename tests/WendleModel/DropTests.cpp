#include "Harness.h"
#include "WendleModel/Picking/BoardPicking.h"

#include <QFile>
#include <QImage>
#include <algorithm>
#include <vector>

using namespace wendle;
using namespace WendleHarness;

namespace {

class DropTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        storeBoards({board(1)});
        makeModel();
        model->setScreen(WendleModel::Screen::board(id(1)));
        model->setCamera({1000, 800});
    }
    Board one() const { return *model->board(id(1)); }
    QUrl photo(const QString& name, int w, int h) const {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = dir.path() + u'/' + name;
        image.save(path, "JPEG");
        return QUrl::fromLocalFile(path);
    }
    // A sparse file of `size` bytes.
    QUrl document(const QString& name, qint64 size) const {
        const QString path = dir.path() + u'/' + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF");
        f.resize(size);
        return QUrl::fromLocalFile(path);
    }
    void drop(const QList<QUrl>& urls, std::optional<Point> at, const QList<QByteArray>& images = {}) {
        const WendleModel::Task task = model->drops().dropFiles(urls, images, at, id(1));
        ASSERT_TRUE(waitFor([&] { return task.isFinished(); }));
        QCoreApplication::processEvents();
    }
};

}  // namespace

// One photo stands centred under the point, 30 above it: a landscape one
// 300 wide, a portrait one 200; several make a grid and are marked.
TEST_F(DropTest, PhotosBecomeImageCardsUnderThePoint) {
    drop({photo("wide.jpg", 600, 400)}, Point{500, 400});
    ASSERT_EQ(one().free.size(), 1u);
    EXPECT_EQ(one().free[0].x, 350);
    EXPECT_EQ(one().free[0].y, 370);
    EXPECT_EQ(one().free[0].width, 300);
    EXPECT_EQ(model->selection(), one().free[0].id);
    drop({photo("tall.jpg", 400, 600)}, Point{500, 400});
    EXPECT_EQ(one().free[1].x, 400);
    EXPECT_EQ(one().free[1].width, 200);

    QList<QUrl> seven;
    for (int i = 0; i < 7; ++i) seven << photo(QString("p%1.jpg").arg(i), 300, 300);
    drop(seven, std::nullopt);
    ASSERT_EQ(one().free.size(), 9u);
    EXPECT_FALSE(model->selection());
    EXPECT_EQ(model->marked().size(), 7u);
    EXPECT_EQ(one().free[2].y, one().free[5].y);
    EXPECT_EQ(one().free[6].x, one().free[2].x);  // four columns, the fifth card starts the next row
    EXPECT_GT(one().free[6].y, one().free[2].y);
    model->undo();
    EXPECT_EQ(one().free.size(), 2u);  // one drop, one undo step
}

// Near the board's left or top edge the grid moves in whole, at least 20 from
// the edges: the pictures stay 260 apart (240 wide, 20 between), none on another.
TEST_F(DropTest, PhotosDroppedNearTheEdgeKeepTheirGrid) {
    QList<QUrl> seven;
    for (int i = 0; i < 7; ++i) seven << photo(QString("e%1.jpg").arg(i), 300, 300);
    drop(seven, Point{100, 40});
    ASSERT_EQ(one().free.size(), 7u);
    EXPECT_EQ(one().free[0].x, 20);
    EXPECT_EQ(one().free[0].y, 20);
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(one().free[i].x - one().free[i - 1].x, 260) << i;
        EXPECT_EQ(one().free[i].y, 20) << i;
    }
    EXPECT_EQ(one().free[4].x, 20);
    EXPECT_EQ(one().free[4].y, 20 + 240 + 20);
}

// Dropped photos are what Delete takes next: a section or shot picked
// before the drop is let go, not deleted in their place.
TEST_F(DropTest, DroppedPhotosLetGoOfAPickedSectionOrShot) {
    const auto picks = sectionAndShotToPick(id(1));
    for (const auto& [what, pick] : picks) {
        SCOPED_TRACE(what);
        pick();
        drop({photo("a.jpg", 300, 300), photo("b.jpg", 300, 300)}, Point{3000, 3000});
        ASSERT_EQ(model->marked().size(), 2u);
        EXPECT_FALSE(model->pickedSection());
        EXPECT_FALSE(model->pickedShot());
        model->picking().deletePicked(id(1));
        EXPECT_TRUE(one().free.empty());
        EXPECT_EQ(one().sections.size(), 1u);
        EXPECT_EQ(one().shots().size(), 1u);
    }
}

// Photos landing on a board the window no longer shows (the user went on to
// another while they were read) leave the pick there alone: the card being
// typed in keeps its editing, the new cards are no pick on a board not shown.
TEST_F(DropTest, PhotosLandingOnABoardNotShownLeaveThePickAlone) {
    const QUuid other = model->createBoard(QStringLiteral("Other"), QString(), LayoutKind::blank);
    model->setScreen(WendleModel::Screen::board(other));
    const QUuid note = QUuid::createUuid();
    model->update(other, [&](Board& b) { b.free.push_back(FreeCard(note, FreeKind::note, 100, 100)); });
    model->setSelection(note);
    model->setEditing(note);
    model->setMarked({note});
    model->drops().placeImageCards({MediaItem(QUuid::createUuid(), QStringLiteral("landed.jpg"), 1.5, std::nullopt, false)},
                                   id(1), Point{500, 400});
    ASSERT_EQ(one().free.size(), 1u);
    EXPECT_EQ(model->selection(), note);
    EXPECT_EQ(model->editing(), note);
    EXPECT_EQ(model->marked(), std::set<QUuid>{note});

    // Shown again, the board's next landing is the pick as ever.
    model->setScreen(WendleModel::Screen::board(id(1)));
    model->drops().placeImageCards({MediaItem(QUuid::createUuid(), QStringLiteral("next.jpg"), 1.5, std::nullopt, false)},
                                   id(1), Point{900, 400});
    ASSERT_EQ(one().free.size(), 2u);
    EXPECT_EQ(model->selection(), one().free[1].id);
    EXPECT_FALSE(model->editing());
    EXPECT_TRUE(model->marked().empty());
}

// Photos landing while the board's shot list is shown leave the shot picked
// there: the new cards on the canvas out of sight are no pick.
TEST_F(DropTest, PhotosLandingWhileTheShotListIsShownLeaveThePickedShot) {
    sectionAndShotToPick(id(1));
    model->setTab(WendleModel::BoardTab::shots);
    model->setPickedShot(id(901));
    model->drops().placeImageCards({MediaItem(QUuid::createUuid(), QStringLiteral("landed.jpg"), 1.5, std::nullopt, false)},
                                   id(1), Point{500, 400});
    ASSERT_EQ(one().free.size(), 1u);
    EXPECT_EQ(model->pickedShot(), id(901));
    EXPECT_FALSE(model->selection());
}

// Documents cascade 26 points from the drop point; one over the limit gives
// the message and keeps its place in the cascade.
TEST_F(DropTest, DocumentsCascadeAndTheLimitHolds) {
    drop({document("big.pdf", 60'000'001), document("exact.PDF", 60'000'000), document("notes.md", 10)},
         Point{500, 400});
    EXPECT_EQ(model->problem(), "That document couldn't be kept. PDF, Word, RTF or text files under 60 MB work.");
    ASSERT_EQ(one().free.size(), 2u);
    EXPECT_EQ(one().free[0].kind, FreeKind::file);
    EXPECT_EQ(one().free[0].title, "exact.PDF");
    EXPECT_EQ(one().free[0].x, 406);
    EXPECT_EQ(one().free[0].y, 396);
    EXPECT_EQ(one().free[1].x, 432);
    EXPECT_EQ(one().free[1].y, 422);
    ASSERT_TRUE(one().free[0].media);
    EXPECT_EQ(openStore()->mediaData(one().free[0].media->file)->size(), 60'000'000);
}

// Documents dropped near the board's left or top edge keep their cascade,
// 26 apart from 20 off the edges, rather than each being held at 20 and lying
// on the one before; dropped with photos, the photos stay below them.
TEST_F(DropTest, DocumentsDroppedNearTheEdgeKeepTheirCascade) {
    const struct {
        const char* what;
        bool withPhoto;
    } cases[] = {{"documents alone", false}, {"documents and a photo", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QList<QUrl> urls{document("a.pdf", 10), document("b.pdf", 10), document("c.pdf", 10)};
        if (c.withPhoto) urls << photo("wide.jpg", 600, 400);
        const std::size_t before = one().free.size();
        drop(urls, Point{40, 40});
        std::vector<FreeCard> documents, photos;
        for (std::size_t i = before; i < one().free.size(); ++i)
            (one().free[i].kind == FreeKind::file ? documents : photos).push_back(one().free[i]);
        ASSERT_EQ(documents.size(), 3u);
        std::sort(documents.begin(), documents.end(), [](const FreeCard& a, const FreeCard& b) { return a.title < b.title; });
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(documents[i].x, 20 + 26.0 * double(i)) << i;
            EXPECT_EQ(documents[i].y, 20 + 26.0 * double(i)) << i;
        }
        ASSERT_EQ(photos.size(), c.withPhoto ? 1u : 0u);
        if (c.withPhoto) {
            EXPECT_EQ(photos[0].y - documents[0].y, 140);  // as far from the edge
        }
    }
}

// Photos and a document together: the document is lifted 140; with no
// point both start from the camera.
TEST_F(DropTest, PhotosAndDocumentsTogether) {
    drop({photo("a.jpg", 300, 200), document("brief.pdf", 100)}, std::nullopt);
    const Board after = one();
    ASSERT_EQ(after.free.size(), 2u);
    const auto file = std::find_if(after.free.begin(), after.free.end(), [](const FreeCard& c) { return c.kind == FreeKind::file; });
    ASSERT_NE(file, after.free.end());
    EXPECT_EQ(file->x, 1000 - 120);
    EXPECT_EQ(file->y, 800 - 170);
}

TEST_F(DropTest, NothingUsableGivesTheMessage) {
    struct Case {
        const char* what;
        QList<QUrl> urls;
        QList<QByteArray> images;
        QString problem;
    };
    const QString nothing = "Drop photos, a video (MP4 or MOV) or a document (PDF, Word or text).";
    const std::vector<Case> cases{
        {"a web link", {QUrl("https://example.com/a.jpg")}, {}, nothing},
        {"a pages file", {document("x.pages", 10)}, {}, nothing},
        {"bytes no decoder reads", {}, {QByteArray("not a picture")}, "Those files aren't photos Veskar Wendle can read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model->setProblem(std::nullopt);
        drop(c.urls, Point{0, 0}, c.images);
        EXPECT_EQ(model->problem(), c.problem);
        EXPECT_TRUE(one().free.empty());
    }
}

// The photo chooser: the files chosen become cards near the camera; none chosen, nothing.
TEST_F(DropTest, PickedImagesComeFromTheChooser) {
    QStringList chosen;
    QString asked;
    model->drops().setChoosePhotos([&](const QString&, const QString& message) {
        asked = message;
        return chosen;
    });
    WendleModel::Task none = model->drops().pickImages(id(1));
    EXPECT_TRUE(none.isFinished());
    EXPECT_TRUE(one().free.empty());
    chosen << photo("c.jpg", 600, 400).toLocalFile();
    const WendleModel::Task task = model->drops().pickImages(id(1));
    ASSERT_TRUE(waitFor([&] { return task.isFinished(); }));
    ASSERT_EQ(one().free.size(), 1u);
    EXPECT_EQ(one().free[0].x, 850);
    EXPECT_EQ(one().free[0].y, 680);
    EXPECT_TRUE(asked.startsWith("Choose photos to add to the board."));
}
