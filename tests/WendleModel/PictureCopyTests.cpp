#include "Harness.h"
#include "PictureFiles.h"

using namespace wendle;
using namespace WendleHarness;

namespace {

using PictureFiles::encoded;

QImage picture(int w, int h) { return PictureFiles::flat(w, h); }

MediaItem item(const QString& file, std::optional<PictureEdits> edits = std::nullopt) {
    MediaItem m(id(90), file, 1.25, std::nullopt, false);
    m.edits = std::move(edits);
    return m;
}

class PictureCopyTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        makeModel();
    }
    QString stored(const QByteArray& bytes, const QString& ext = QStringLiteral("jpg")) {
        return store->saveMedia(bytes, ext);
    }
    // A 1000 × 800 JPEG whose file says "turn a quarter clockwise" (orientation 6).
    QString storedTurned() {
        return stored(PictureFiles::withOrientation(picture(1000, 800), dir.filePath(QStringLiteral("turned.jpg")), 6));
    }
    // Runs the copy to its end and gives what was kept.
    std::optional<QImage> made(const PictureCopy& copy) {
        const WendleModel::Task job = model->makeCopy(copy);
        EXPECT_TRUE(waitFor([&] { return job.isFinished() && !model->isMaking(copy.key()); }));
        return model->copies().lookup(copy.key());
    }
};

// The step a picture of 1000 × 800 is copied at for a box, with and without edits.
TEST_F(PictureCopyTest, TheSmallestStepWithAPixelPerBoxPixel) {
    const QString file = stored(encoded(picture(1000, 800), "jpg"));
    const struct {
        const char* what;
        QSizeF box;
        std::optional<PictureEdits> edits;
        int step;  // 0: the stored picture serves
    } cases[] = {
        {"300 × 240 needs 300", {300, 240}, {}, 384},
        {"900 × 720 needs 900: 1152 is not smaller than the picture", {900, 720}, {}, 0},
        {"more than 1536 needed", {1600, 1280}, {}, 0},
        {"a box of width 0", {0, 240}, {}, 0},
        {"edits that change nothing count as none", {300, 240}, PictureEdits{}, 384},
        {"turned with a crop: shown 400 × 250", {200, 100}, PictureEdits{1, false, std::vector<double>{0, 0, 0.5, 0.25}}, 768},
        {"a crop width of 0 counts as 0.01", {4, 1}, PictureEdits{0, false, std::vector<double>{0, 0, 0, 1}}, 768},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto copy = model->pictureCopy(item(file, c.edits), c.box);
        EXPECT_EQ(copy ? copy->step : 0, c.step);
        if (copy) {
            EXPECT_EQ(copy->longest, 1000);
        }
    }
    EXPECT_EQ(model->pictureCopy(item(file), {300, 240})->key(), file + QStringLiteral("||@384"));
    EXPECT_EQ(model->pictureCopy(item(file, PictureEdits{1, false, {}}), {300, 240})->key(),
              file + QStringLiteral("|t1f0|@384"));
}

TEST_F(PictureCopyTest, OrientationTurnsTheCopyOnlyWithoutEdits) {
    const QString file = storedTurned();
    EXPECT_EQ(model->pixelSize(file, true), QSize(800, 1000));
    EXPECT_EQ(model->pixelSize(file, false), QSize(1000, 800));

    const auto upright = model->pictureCopy(item(file), {300, 240});
    ASSERT_TRUE(upright);
    EXPECT_EQ(upright->step, 384);
    const auto plain = made(*upright);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->size(), QSize(307, 384));

    const auto flipped = model->pictureCopy(item(file, PictureEdits{0, true, {}}), {300, 240});
    ASSERT_TRUE(flipped);
    const auto edited = made(*flipped);
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->size(), QSize(384, 307));
    // The other step of the same picture and edits serves meanwhile; the plain copy does not.
    PictureCopy bigger = *flipped;
    bigger.step = 768;
    EXPECT_EQ(model->nearestCopy(bigger)->size(), QSize(384, 307));
}

TEST_F(PictureCopyTest, TwoRequestsShareOneJob) {
    const QString file = stored(encoded(picture(1000, 800), "jpg"));
    const auto copy = model->pictureCopy(item(file), {300, 240});
    ASSERT_TRUE(copy);
    const WendleModel::Task first = model->makeCopy(*copy);
    const WendleModel::Task second = model->makeCopy(*copy);
    ASSERT_TRUE(waitFor([&] { return first.isFinished() && second.isFinished(); }));
    EXPECT_EQ(model->copies().clock(), 1);  // one keep: one job
    EXPECT_FALSE(model->isMaking(copy->key()));
    ASSERT_TRUE(model->copies().lookup(copy->key()));
    EXPECT_TRUE(model->makeCopy(*copy).isFinished());  // kept: nothing to wait for
}

TEST_F(PictureCopyTest, UnreadablePicturesGetNoCopy) {
    // The header of a PNG is whole, its pixels cut off.
    const QByteArray png = encoded(picture(1000, 800), "png");
    const QString truncated = stored(png.left(200), QStringLiteral("png"));
    const auto copy = model->pictureCopy(item(truncated), {300, 240});
    ASSERT_TRUE(copy);
    EXPECT_FALSE(made(*copy));
    EXPECT_TRUE(model->uncopied().count(truncated));
    EXPECT_FALSE(model->pictureCopy(item(truncated), {300, 240}));

    // No size to read: no copy, and not marked either.
    const QString pdf = stored("%PDF-1.4\n1 0 obj <<>> endobj\ntrailer <<>>\n%%EOF\n", QStringLiteral("pdf"));
    const QString junk = stored(QByteArray(4000, 'x'));
    for (const QString& file : {pdf, junk}) {
        EXPECT_FALSE(model->pixelSize(file, true));
        EXPECT_FALSE(model->pictureCopy(item(file), {300, 240}));
        EXPECT_FALSE(model->uncopied().count(file));
    }
}

TEST(PictureCopies, EvictsTheLeastRecentlyUsedNeverTheNewCopy) {
    const QImage image = picture(4, 4);
    const qint64 fifth = 100'000'000;
    PictureCopies copies;
    copies.keep(image, "a", 2 * fifth);
    copies.keep(image, "b", 2 * fifth);
    copies.keep(image, "a", fifth);  // replaced with its new cost
    EXPECT_EQ(copies.total(), 3 * fifth);
    ASSERT_TRUE(copies.lookup("b"));  // b used after a
    copies.keep(image, "c", 2 * fifth);
    EXPECT_EQ(copies.total(), 5 * fifth);  // at the limit, nothing goes
    copies.keep(image, "d", fifth);
    EXPECT_FALSE(copies.contains("a"));
    EXPECT_TRUE(copies.contains("b") && copies.contains("c") && copies.contains("d"));
    EXPECT_FALSE(copies.lookup("a"));

    // A copy larger than the limit alone evicts all others and stays.
    copies.keep(image, "huge", 6 * fifth);
    EXPECT_EQ(copies.size(), 1u);
    EXPECT_TRUE(copies.contains("huge"));
    EXPECT_EQ(copies.total(), 6 * fifth);
}

TEST_F(PictureCopyTest, CachedImagesAreKeptWithTheirEdits) {
    const QString file = stored(encoded(picture(400, 300), "png"), QStringLiteral("png"));
    const PictureEdits turn{1, false, {}};
    EXPECT_EQ(model->cachedImage(file, turn).size(), QSize(300, 400));
    EXPECT_EQ(model->fullImage(item(file)).size(), QSize(400, 300));
    EXPECT_TRUE(model->cache().contains(file + u'|' + turn.key()));
    EXPECT_FALSE(model->cache().contains(file));  // a full image read for an item is not kept
    EXPECT_EQ(model->cachedImage(file, std::nullopt).size(), QSize(400, 300));
    EXPECT_EQ(model->cache().totalCost(), 2 * 4 * 400 * 300);
}

}  // namespace
