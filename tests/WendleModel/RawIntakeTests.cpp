// Camera raws dropped as photos: the raw's own preview (a camera's full-size
// one too) when it is at least 1200 pixels long, else the raw decoded whole,
// both by the media reader, and stored upright within 1800 pixels; a raw with
// neither is not a photo.
#include "Harness.h"
#include "Support/ScriptedFrames.h"
#include "Support/TestDng.h"

#include "WendleModel/WendleWords.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>

using namespace wendle;
using namespace WendleHarness;

namespace {

class RawIntakeTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        storeBoards({board(1)});
        WendleModel::Setup s = setup();
        s.frames = std::make_shared<TestFrames::ScriptedFrames>();
        store = openStore();
        model = std::make_unique<WendleModel>(store, std::move(s));
    }
    // A pattern picture as JPEG; `fine`, at a camera's own quality.
    QByteArray pattern(const char* size, bool fine = false) const {
        const QString path = dir.filePath(QStringLiteral("p-%1.jpg").arg(size));
        QStringList arguments{"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                              QStringLiteral("testsrc2=size=%1:duration=1").arg(size), "-frames:v", "1"};
        if (fine) arguments << "-q:v" << "2";
        EXPECT_EQ(QProcess::execute("ffmpeg", arguments << path), 0);
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString written(const QString& name, const QByteArray& bytes) const {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    QSize storedSize(const MediaItem& item) const {
        auto bytes = store->mediaData(item.file);
        if (!bytes) return {};
        QBuffer buffer(&*bytes);
        return QImageReader(&buffer).size();
    }
};

TEST_F(RawIntakeTest, ARawIsTakenFromItsPreviewOrDecodedWhole) {
    const QString large = written("large.dng", TestDng::make(400, 300, pattern("2400x1500")));
    const QString small = written("small.dng", TestDng::make(3000, 200, pattern("1000x625")));
    // A camera's full-size preview: megabytes of JPEG.
    const QByteArray fullSize = pattern("6000x4000", true);
    ASSERT_GT(fullSize.size(), 1 << 20);
    const QString full = written("full.dng", TestDng::make(400, 300, fullSize));
    const QString fake = written("fake.dng", "not a raw at all");
    const auto adding = model->pictures().addPhotos({large, small, full, fake}, {}, id(1), std::nullopt);
    ASSERT_TRUE(waitFor([&] { return adding.isFinished(); }));
    EXPECT_EQ(model->problem(), std::nullopt) << "the one that is no raw is skipped without a word";
    const Board one = *model->board(id(1));
    ASSERT_EQ(one.sections.size(), 1u);
    const std::vector<MediaItem>& items = one.sections[0].items;
    ASSERT_EQ(items.size(), 3u);
    // The preview, turned upright by the raw's orientation and shrunk to 1800.
    EXPECT_EQ(storedSize(items[0]), QSize(1125, 1800));
    EXPECT_DOUBLE_EQ(items[0].aspect, 1125.0 / 1800);
    // The 1000-pixel preview is too small: the raw's own 3000 × 200 pixels, upright.
    EXPECT_EQ(storedSize(items[1]).height(), 1800);
    EXPECT_LT(items[1].aspect, 0.1);
    EXPECT_EQ(storedSize(items[2]), QSize(1200, 1800)) << "the full-size preview, upright and shrunk";

    const auto alone = model->pictures().addPhotos({fake}, {}, id(1), std::nullopt);
    ASSERT_TRUE(waitFor([&] { return alone.isFinished(); }));
    EXPECT_EQ(model->problem(), WendleWords::photosUnreadable());
}

}  // namespace
