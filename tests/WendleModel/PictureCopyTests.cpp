#include "Harness.h"
#include "PictureFiles.h"
#include "WendleCore/Layout/CropEditing.h"
#include "WendleMedia/PictureLook.h"
#include "WendleModel/Shots/BoardShots.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QScopeGuard>
#include <atomic>
#include <limits>
#include <thread>

#include <sys/stat.h>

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
    // Stored, and its size read by the pictures.
    QString stored(const QByteArray& bytes, const QString& ext = QStringLiteral("jpg")) {
        const QString file = store->saveMedia(bytes, ext);
        measured(file);
        return file;
    }
    void measured(const QString& file) {
        model->pictures().pixelSize(file, false);
        if (const auto read = model->pictures().measuring(file)) {
            EXPECT_TRUE(waitFor([&] { return read->isFinished() && !model->pictures().measuring(file); }));
        }
    }
    // A 1000 × 800 JPEG whose file says "turn a quarter clockwise" (orientation 6).
    QString storedTurned() {
        return stored(PictureFiles::withOrientation(picture(1000, 800), dir.filePath(QStringLiteral("turned.jpg")), 6));
    }
    // Runs the copy to its end and gives what was kept.
    std::optional<QImage> made(const PictureCopy& copy) {
        const WendleModel::Task job = model->pictures().makeCopy(copy);
        EXPECT_TRUE(waitFor([&] { return job.isFinished() && !model->pictures().isMaking(copy.key()); }));
        return model->pictures().copies().lookup(copy.key());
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
        const auto copy = model->pictures().pictureCopy(item(file, c.edits), c.box);
        EXPECT_EQ(copy ? copy->step : 0, c.step);
        if (copy) {
            EXPECT_EQ(copy->longest, 1000);
        }
    }
    EXPECT_EQ(model->pictures().pictureCopy(item(file), {300, 240})->key(), file + QStringLiteral("||@384"));
    EXPECT_EQ(model->pictures().pictureCopy(item(file, PictureEdits{1, false, {}}), {300, 240})->key(),
              file + QStringLiteral("|t1f0|@384"));
}

// However many turns a file holds, the frame's shape, the picture drawn in it,
// the sharpness asked of its copy, the crop sheet and the shot frame fitted
// round it take the same turn: a negative count turns nothing, and a count
// above 3 wraps round.
TEST_F(PictureCopyTest, EveryReaderOfTurnsTakesTheSameTurn) {
    const QString file = stored(encoded(picture(1000, 800), "jpg"));
    QImage telltale(40, 32, QImage::Format_RGB32);
    for (int y = 0; y < telltale.height(); ++y)
        for (int x = 0; x < telltale.width(); ++x) telltale.setPixel(x, y, qRgb(x * 6, y * 7, 0));
    const struct {
        std::int64_t turns;  // as a file may hold it
        int shown;           // quarter turns clockwise
    } rows[] = {{-5, 0}, {-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {7, 3},
                {std::numeric_limits<std::int64_t>::max(), 3}, {std::numeric_limits<std::int64_t>::min(), 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.turns);
        PictureEdits edits;
        edits.turns = row.turns;
        EXPECT_EQ(edits.quarterTurns(), row.shown);
        const bool sideways = row.shown % 2 == 1;
        const double aspect = edits.aspect(1.25);
        EXPECT_DOUBLE_EQ(aspect, sideways ? 0.8 : 1.25);

        const QImage drawn = PictureLook::apply(telltale, edits);
        EXPECT_EQ(drawn, PictureLook::apply(telltale, PictureEdits(row.shown, false, std::nullopt)));
        EXPECT_DOUBLE_EQ(double(drawn.width()) / drawn.height(), aspect);

        // A frame of the picture's shape, its longer side 350: a copy of 384
        // serves it; taking the picture the other way round would ask for 768.
        const QSizeF box = aspect < 1 ? QSizeF(350 * aspect, 350) : QSizeF(350, 350 / aspect);
        const auto copy = model->pictures().pictureCopy(item(file, edits), box);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->step, 384);

        CropEditing sheet(false);
        sheet.load(edits, QSizeF(1000, 800));
        EXPECT_EQ(sheet.turns(), row.shown);

        const MediaItem fitted = BoardShots::fittedShotFrame(item(file, edits), 1.25);
        ASSERT_TRUE(fitted.edits);
        EXPECT_EQ(fitted.edits->quarterTurns(), row.shown);
        EXPECT_DOUBLE_EQ(fitted.aspect, sideways ? 0.8 : 1.25);
    }
}

TEST_F(PictureCopyTest, OrientationTurnsTheCopyOnlyWithoutEdits) {
    const QString file = storedTurned();
    EXPECT_EQ(model->pictures().pixelSize(file, true), QSize(800, 1000));
    EXPECT_EQ(model->pictures().pixelSize(file, false), QSize(1000, 800));

    const auto upright = model->pictures().pictureCopy(item(file), {300, 240});
    ASSERT_TRUE(upright);
    EXPECT_EQ(upright->step, 384);
    const auto plain = made(*upright);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->size(), QSize(307, 384));

    const auto flipped = model->pictures().pictureCopy(item(file, PictureEdits{0, true, {}}), {300, 240});
    ASSERT_TRUE(flipped);
    const auto edited = made(*flipped);
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->size(), QSize(384, 307));
    // The other step of the same picture and edits serves meanwhile; the plain copy does not.
    PictureCopy bigger = *flipped;
    bigger.step = 768;
    EXPECT_EQ(model->pictures().nearestCopy(bigger)->size(), QSize(384, 307));
}

TEST_F(PictureCopyTest, TwoRequestsShareOneJob) {
    const QString file = stored(encoded(picture(1000, 800), "jpg"));
    const auto copy = model->pictures().pictureCopy(item(file), {300, 240});
    ASSERT_TRUE(copy);
    const WendleModel::Task first = model->pictures().makeCopy(*copy);
    const WendleModel::Task second = model->pictures().makeCopy(*copy);
    ASSERT_TRUE(waitFor([&] { return first.isFinished() && second.isFinished(); }));
    EXPECT_EQ(model->pictures().copies().clock(), 1);  // one keep: one job
    EXPECT_FALSE(model->pictures().isMaking(copy->key()));
    ASSERT_TRUE(model->pictures().copies().lookup(copy->key()));
    EXPECT_TRUE(model->pictures().makeCopy(*copy).isFinished());  // kept: nothing to wait for
}

TEST_F(PictureCopyTest, UnreadablePicturesGetNoCopy) {
    // The header of a PNG is whole, its pixels cut off.
    const QByteArray png = encoded(picture(1000, 800), "png");
    const QString truncated = stored(png.left(200), QStringLiteral("png"));
    const auto copy = model->pictures().pictureCopy(item(truncated), {300, 240});
    ASSERT_TRUE(copy);
    EXPECT_FALSE(made(*copy));
    EXPECT_TRUE(model->pictures().uncopied().count(truncated));
    EXPECT_FALSE(model->pictures().pictureCopy(item(truncated), {300, 240}));
    // Given up, the file may be read again.
    model->pictures().forget(truncated);
    EXPECT_FALSE(model->pictures().uncopied().count(truncated));
    EXPECT_FALSE(model->pictures().unreadable(truncated));

    // No size to read: no copy, and not marked either.
    const QString pdf = stored("%PDF-1.4\n1 0 obj <<>> endobj\ntrailer <<>>\n%%EOF\n", QStringLiteral("pdf"));
    const QString junk = stored(QByteArray(4000, 'x'));
    for (const QString& file : {pdf, junk}) {
        EXPECT_FALSE(model->pictures().pixelSize(file, true));
        EXPECT_FALSE(model->pictures().pictureCopy(item(file), {300, 240}));
        EXPECT_FALSE(model->pictures().uncopied().count(file));
    }
}

// A picture whose file could not be opened when its copy was made (away for
// a moment) is not marked uncopied: a later request reads its header again
// and makes the copy. A file gone for good then has no size, and so no copy
// and no endless retries.
TEST_F(PictureCopyTest, ACopyWhoseFileCouldNotBeOpenedIsTriedAgainLater) {
    BoardPictures& pictures = model->pictures();
    const QString file = stored(encoded(picture(1000, 800), "jpg"));
    const QString path = store->url(file), aside = path + QStringLiteral(".aside");
    const auto copy = pictures.pictureCopy(item(file), {300, 240});
    ASSERT_TRUE(copy);
    ASSERT_TRUE(QFile::rename(path, aside));
    EXPECT_FALSE(made(*copy));
    EXPECT_FALSE(pictures.uncopied().count(file));
    EXPECT_FALSE(pictures.unreadable(file));

    ASSERT_TRUE(QFile::rename(aside, path));
    EXPECT_FALSE(pictures.pictureCopy(item(file), {300, 240})) << "its header is read again first";
    measured(file);
    const auto again = pictures.pictureCopy(item(file), {300, 240});
    ASSERT_TRUE(again);
    ASSERT_TRUE(made(*again));
    EXPECT_EQ(pictures.copies().lookup(again->key())->size(), QSize(384, 307));

    // Gone for good.
    const QString other = stored(encoded(picture(1000, 800), "jpg"));
    const auto lost = pictures.pictureCopy(item(other), {300, 240});
    ASSERT_TRUE(lost);
    ASSERT_TRUE(QFile::remove(store->url(other)));
    EXPECT_FALSE(made(*lost));
    EXPECT_FALSE(pictures.pictureCopy(item(other), {300, 240}));
    measured(other);
    EXPECT_FALSE(pictures.pictureCopy(item(other), {300, 240}));
    EXPECT_TRUE(pictures.unreadable(other));
    EXPECT_FALSE(pictures.measuring(other)) << "nothing more is read";
}

// The GUI thread never opens a stored picture to learn its size: with the
// file a pipe whose writer waits for a reader, the ask answers at once with
// nothing, and the size comes from the read on the picture pool.
TEST_F(PictureCopyTest, ThePictureSizeIsReadOffTheGuiThread) {
    const QByteArray bytes = encoded(picture(1000, 800), "jpg");
    const QString file = store->saveMedia(bytes, QStringLiteral("jpg"));
    const QString path = store->url(file);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    std::thread writer([&] {
        QFile pipe(path);
        if (pipe.open(QIODevice::WriteOnly)) pipe.write(bytes);
    });
    BoardPictures& pictures = model->pictures();
    EXPECT_FALSE(pictures.pictureCopy(item(file), {300, 240}));
    EXPECT_FALSE(pictures.pixelSize(file, true));
    const auto read = pictures.measuring(file);
    ASSERT_TRUE(read);
    ASSERT_TRUE(waitFor([&] { return read->isFinished() && !pictures.measuring(file); }));
    writer.join();
    EXPECT_EQ(pictures.pixelSize(file, true), QSize(1000, 800));
    EXPECT_EQ(pictures.pictureCopy(item(file), {300, 240})->step, 384);
    // Known now: the file is not read again, even when it is gone.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(pictures.pixelSize(file, false), QSize(1000, 800));
    EXPECT_FALSE(pictures.measuring(file));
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

// A miss gives nothing at once and reads the picture on the pool; once it is
// kept the pictures say so, and it is given from memory with its edits.
TEST_F(PictureCopyTest, CachedImagesAreReadOffTheGuiThreadAndKeptWithTheirEdits) {
    const QString file = stored(encoded(picture(400, 300), "png"), QStringLiteral("png"));
    const PictureEdits turn{1, false, {}};
    BoardPictures& pictures = model->pictures();
    int said = 0;
    QObject::connect(&pictures, &BoardPictures::changed, [&] { ++said; });
    EXPECT_TRUE(pictures.cachedImage(file, turn).isNull());
    EXPECT_TRUE(pictures.fullImage(item(file)).isNull());
    ASSERT_TRUE(waitFor([&] { return said == 2; }));
    EXPECT_EQ(pictures.cachedImage(file, turn).size(), QSize(300, 400));
    EXPECT_EQ(pictures.fullImage(item(file, PictureEdits{})).size(), QSize(400, 300));  // no edits: the file's key
    EXPECT_TRUE(pictures.cache().contains(file + u'|' + turn.key()));
    EXPECT_TRUE(pictures.cache().contains(file));
    EXPECT_EQ(pictures.cache().totalCost(), 2 * 4 * 400 * 300);
    ASSERT_TRUE(pictures.keptImage(file, turn));
    EXPECT_EQ(pictures.keptImage(file, turn)->size(), QSize(300, 400));

    // A file given up leaves memory with every edited picture of it.
    pictures.forget(file);
    EXPECT_EQ(pictures.cache().totalCost(), 0);
    EXPECT_FALSE(pictures.keptImage(file, std::nullopt));
}

// While a read is held the GUI thread is not: each ask answers at once, one
// read runs however often the picture is asked for, and the picture arrives
// with the pictures' signal once the read goes on. A file that cannot be read
// is read once, not at every paint, until it is given up.
TEST_F(PictureCopyTest, AMissReturnsAtOnceWhileItsReadIsHeld) {
    const QString file = stored(encoded(picture(640, 480), "png"), QStringLiteral("png"));
    const QString broken = stored(QByteArray(4000, 'x'), QStringLiteral("png"));
    BoardPictures& pictures = model->pictures();
    QSemaphore release;
    std::atomic<int> reads = 0;
    pictures.setReadHold([&](const QString& name) {
        ++reads;
        if (name == file) release.acquire();
    });
    const auto letGo = qScopeGuard([&] {  // a failure half-way leaves no read waiting on this test
        pictures.setReadHold({});
        release.release(1000);
    });
    int said = 0;
    QObject::connect(&pictures, &BoardPictures::changed, [&] { ++said; });

    EXPECT_TRUE(pictures.cachedImage(file, std::nullopt).isNull());
    // The read has begun and is held: the asks below answer while it waits.
    ASSERT_TRUE(waitFor([&] { return reads == 1; }));
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(pictures.cachedImage(file, std::nullopt).isNull());
    EXPECT_TRUE(pictures.isReading(file, std::nullopt));
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(said, 0);

    release.release();
    ASSERT_TRUE(waitFor([&] { return said == 1; }));
    EXPECT_FALSE(pictures.isReading(file, std::nullopt));
    EXPECT_EQ(pictures.cachedImage(file, std::nullopt).size(), QSize(640, 480));
    EXPECT_EQ(reads, 1);

    EXPECT_TRUE(pictures.cachedImage(broken, std::nullopt).isNull());
    ASSERT_TRUE(waitFor([&] { return !pictures.isReading(broken, std::nullopt); }));
    EXPECT_TRUE(pictures.cachedImage(broken, std::nullopt).isNull());
    EXPECT_FALSE(pictures.isReading(broken, std::nullopt));
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(said, 1);
    pictures.forget(broken);
    EXPECT_TRUE(pictures.cachedImage(broken, std::nullopt).isNull());
    EXPECT_TRUE(waitFor([&] { return reads == 3 && !pictures.isReading(broken, std::nullopt); }));
}

}  // namespace
