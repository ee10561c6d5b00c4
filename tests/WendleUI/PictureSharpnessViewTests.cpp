// Section pictures on a real offscreen canvas ask the model for copies as sharp
// as the sharpness tracker says: the level once the zoom has been quiet, and a
// quarter for a picture outside the reach until the reach has caught up.
#include "PlanningFixture.h"

#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/PictureTile.h"

#include <QBuffer>
#include <QImage>

using namespace wendle;
using namespace PlanningFixture;

namespace {

// Two references sections with one 3000 × 2000 picture each, at (100, 100)
// and (40100, 100), and a moodboard with another at (100, 2000), all 2400 ×
// 1600; real files in the store.
class PictureSharpnessViewTest : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        Storage store(dir.path() + QStringLiteral("/store"), dir.path());
        QImage picture(3000, 2000, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        const auto item = [&](int n) { return MediaItem(id(n), store.saveMedia(png, QStringLiteral("png")), 1.5, {}, false); };
        Board b = board(1, QStringLiteral("Launch film"), LayoutKind::blank);
        BoardSection near(id(51), SectionKind::references, QStringLiteral("References"), {item(61)});
        BoardSection far(id(52), SectionKind::references, QStringLiteral("More references"), {item(62)});
        BoardSection mood(id(53), SectionKind::moodboard, QStringLiteral("Moodboard"), {item(63)});
        mood.x = 100;
        mood.y = 2000;
        mood.width = 2400;
        mood.height = 1600;
        near.x = 100;
        far.x = 40'100;
        near.y = far.y = 100;
        near.width = far.width = 2400;
        near.height = far.height = 1600;
        b.sections = {near, far, mood};
        b.scenes.clear();
        WendleModel& m = makeModel({b});
        m.setScreen(WendleModel::Screen::board(b.id));
        canvas = std::make_unique<BoardCanvas>(m);
        showAt(*canvas, {800, 600});
        canvas->showBoard(b.id);
        m.setZoom(1);
        m.setCamera({400, 300});
        settle();
    }
    PictureTile& tile(int n) const { return *canvas->boardScene().pictureTile(id(n)); }
    // The copy the tile's picture would be drawn from at a zoom.
    QString copyAt(int n, double zoom) const {
        const auto copy = measuredCopy(tile(n).item(), tile(n).sceneBoundingRect().size() * zoom);
        return copy ? copy->key() : QString();
    }
    bool asked(const QString& key) const { return model->pictures().copies().contains(key) || model->pictures().isMaking(key); }
    // Paints the canvas as the screen would, then reports whether the copy was asked for.
    bool askedOnScreen(const QString& key) {
        canvas->grab();
        return asked(key);
    }
    std::unique_ptr<BoardCanvas> canvas;
};

TEST_F(PictureSharpnessViewTest, AZoomAsksForASharperCopyOnlyOnceItHasRested) {
    const QString atOne = copyAt(61, 1), atTwo = copyAt(61, 2);
    ASSERT_FALSE(atOne.isEmpty());
    ASSERT_NE(atOne, atTwo);
    EXPECT_TRUE(waitFor([&] { return askedOnScreen(atOne); }));

    model->setZoom(1.6);
    model->setZoom(2);
    EXPECT_FALSE(askedOnScreen(atTwo));  // still the copy for 100 %, drawn larger
    EXPECT_TRUE(waitFor([&] { return askedOnScreen(atTwo); }));
    EXPECT_TRUE(waitFor([&] { return model->pictures().copies().contains(atTwo); }));
}

TEST_F(PictureSharpnessViewTest, APictureOutsideTheReachIsDrawnAtAQuarterUntilTheReachFollows) {
    model->setZoom(2);
    ASSERT_TRUE(waitFor([&] { return askedOnScreen(copyAt(61, 2)); }));
    const QString quarter = copyAt(62, 0.25), full = copyAt(62, 2);
    ASSERT_NE(quarter, full);

    // Straight to the far picture, 40,000 points away: outside the reach published here.
    model->setCamera({40'400, 300});
    EXPECT_TRUE(askedOnScreen(quarter));
    EXPECT_FALSE(asked(full));
    EXPECT_TRUE(waitFor([&] { return askedOnScreen(full); }));
}

TEST_F(PictureSharpnessViewTest, APictureLargerOnScreenThanTheLargestCopyIsDrawnWhole) {
    model->setZoom(2);
    model->setCamera({500, 2300});
    ASSERT_FALSE(measuredCopy(tile(63).item(), tile(63).sceneBoundingRect().size() * 2));  // no step serves
    const QString whole = tile(63).item().file + QStringLiteral("||@3000");
    EXPECT_TRUE(waitFor([&] { return askedOnScreen(whole); }));
    EXPECT_TRUE(waitFor([&] { return model->pictures().copies().contains(whole); }));
    EXPECT_EQ(model->pictures().copies().lookup(whole)->size(), QSize(3000, 2000));
}

}  // namespace
