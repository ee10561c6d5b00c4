// The orb on a real X server: Mesa's OpenGL draws it there, frame for frame
// close to what the processor draws; where the platform refuses OpenGL the
// processor draws it and the popover still shows the orb.
#include "Application.h"

#include "VeskarUI/Orb/OrbGL.h"
#include "VeskarUI/Orb/OrbMood.h"
#include "VeskarUI/Orb/OrbPlayer.h"
#include "VeskarUI/Orb/OrbRenderer.h"
#include "VeskarUI/Orb/OrbWidget.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

extern QString trayXvfbMissing;

namespace {

// Two frames compared on a grid of 4 × 4-pixel blocks (27 × 27 for the
// 108-pixel orb), so that a bead a pixel off counts little: `colour` is the
// mean difference (0…255) of the blocks' colours where both frames cover the
// block, `outline` the number of blocks covered in one frame and not the other.
struct FrameDifference {
    double colour = 0;
    int outline = 0;
};

FrameDifference compared(const QImage& a, const QImage& b) {
    auto blocks = [](const QImage& img) {
        return img.scaled(img.size() / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_ARGB32);
    };
    const QImage x = blocks(a), y = blocks(b);
    FrameDifference out;
    double sum = 0;
    int both = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            const bool inP = qAlpha(p) >= 40, inQ = qAlpha(q) >= 40;
            out.outline += inP != inQ;
            if (!inP || !inQ) continue;
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            ++both;
        }
    out.colour = both ? sum / (both * 3.0) : 255;
    return out;
}

int covered(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += qAlpha(img.pixel(x, y)) > 0;
    return n;
}

// The uniforms of a still frame of a 54-point orb at two pixels a point.
OrbRenderer::Uniforms stillOf(OrbMood mood, bool dark, double time) {
    const OrbParams p = orbParams(mood, dark);
    OrbRenderer::Uniforms u;
    u.time = float(p.speed * time + 3);
    u.amp = p.amp;
    u.px = 1.6f;
    u.exposure = p.exposure;
    u.tint = p.tint;
    u.dark = dark ? 1 : 0;
    u.angle = float(0.12 * time);
    for (int i = 0; i < 3; ++i) u.rgb[i] = p.rgb[size_t(i)];
    return u;
}

QImage frame(OrbRenderer::Path path, const OrbRenderer::Uniforms& u) {
    QImage img(108, 108, QImage::Format_ARGB32_Premultiplied);
    OrbRenderer& r = OrbRenderer::shared();
    if (path == OrbRenderer::Path::gl)
        r.draw(img, u, orbBeadCount(54));
    else
        r.drawOnProcessor(img, u, orbBeadCount(54));
    return img;
}

class OrbOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(trayXvfbMissing.isEmpty()) << trayXvfbMissing.toStdString();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        ensureApplication();
    }
};

}  // namespace

TEST_F(OrbOnX11, OpenGLDrawsTheOrbAndItsFramesMatchTheProcessors) {
    OrbRenderer& r = OrbRenderer::shared();
    ASSERT_EQ(r.path(), OrbRenderer::Path::gl) << "Mesa gives this X server OpenGL";
    ASSERT_NE(r.gl(), nullptr);
    std::printf("orb drawn through %s\n", qPrintable(r.gl()->description()));

    const struct {
        OrbMood mood;
        bool dark;
        double time;
    } cases[] = {{OrbMood::checking, false, 2},
                 {OrbMood::safe, true, 0},
                 {OrbMood::missing, true, 2},
                 {OrbMood::waiting, false, 7},
                 {OrbMood::download, true, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mood) * 10 + c.dark);
        const OrbRenderer::Uniforms u = stillOf(c.mood, c.dark, c.time);
        const QImage gl = frame(OrbRenderer::Path::gl, u);
        const QImage cpu = frame(OrbRenderer::Path::processor, u);
        ASSERT_EQ(gl.size(), QSize(108, 108));
        ASSERT_NE(gl, cpu) << "the OpenGL path drew nothing of its own";
        for (const QPoint corner : {QPoint(0, 0), QPoint(107, 0), QPoint(0, 107), QPoint(107, 107)})
            EXPECT_EQ(qAlpha(gl.pixel(corner)), 0);
        EXPECT_GT(covered(gl), 108 * 108 / 5);
        // Against the processor's frame, and against two it must not match:
        // the same mood three seconds later, and another mood.
        const FrameDifference near = compared(gl, cpu);
        const FrameDifference later = compared(gl, frame(OrbRenderer::Path::processor, stillOf(c.mood, c.dark, c.time + 3)));
        const OrbMood otherMood = c.mood == OrbMood::safe ? OrbMood::missing : OrbMood::safe;
        const FrameDifference other = compared(gl, frame(OrbRenderer::Path::processor, stillOf(otherMood, c.dark, c.time)));
        std::printf("mood %d dark %d: colour %.2f (later %.2f, other mood %.2f), outline %d blocks (later %d)\n",
                    int(c.mood), c.dark, near.colour, later.colour, other.colour, near.outline, later.outline);
        EXPECT_LT(near.colour, 8.0);
        EXPECT_LT(near.colour, later.colour);
        EXPECT_LT(near.colour * 2, other.colour);
        EXPECT_LE(near.outline, 27 * 27 * 8 / 100);
    }
    // Repeatable: the same frame twice is the same picture.
    const OrbRenderer::Uniforms u = stillOf(OrbMood::missing, false, 2);
    EXPECT_EQ(frame(OrbRenderer::Path::gl, u), frame(OrbRenderer::Path::gl, u));
}

// A shown orb draws its frames through OpenGL on the screen's clock, and a
// still picture is the OpenGL frame.
TEST_F(OrbOnX11, AShownOrbAndItsStillsAreDrawnThroughOpenGL) {
    ASSERT_EQ(OrbRenderer::shared().path(), OrbRenderer::Path::gl);
    QWidget window;
    window.setAttribute(Qt::WA_TranslucentBackground);
    auto* orb = new OrbWidget(OrbMood::missing, 54, 2, &window);
    window.resize(80, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return orb->frames() >= 5; }, 10000)) << orb->frames();
    EXPECT_EQ(orb->picture().size(), QSize(54, 54) * orb->devicePixelRatioF());
    EXPECT_GT(covered(orb->picture()), 54 * 54 / 4);

    const QImage still = OrbRenderer::shared().still(OrbMood::missing, true, 54, 2, 2);
    EXPECT_EQ(still.size(), QSize(108, 108));
    EXPECT_EQ(still.convertToFormat(QImage::Format_ARGB32_Premultiplied),
              frame(OrbRenderer::Path::gl, stillOf(OrbMood::missing, true, 2)));
}

// Run by its own ctest entry with xcb's OpenGL turned off
// (QT_XCB_GL_INTEGRATION=none): no context can be had, the processor draws.
TEST_F(OrbOnX11, WithOpenGLRefusedTheProcessorDrawsTheOrb) {
    ASSERT_EQ(qEnvironmentVariable("QT_XCB_GL_INTEGRATION"), "none") << "run by the orb_without_opengl entry";
    QOpenGLContext context;
    ASSERT_FALSE(context.create()) << "the platform was to refuse OpenGL";
    OrbRenderer& r = OrbRenderer::shared();
    EXPECT_EQ(r.path(), OrbRenderer::Path::processor);
    EXPECT_EQ(r.gl(), nullptr);
    EXPECT_TRUE(OrbRenderer::available());
    const OrbRenderer::Uniforms u = stillOf(OrbMood::safe, false, 4);
    const QImage drawn = frame(OrbRenderer::Path::gl, u);  // asks for the best path there is
    EXPECT_EQ(drawn, frame(OrbRenderer::Path::processor, u));
    EXPECT_GT(covered(drawn), 108 * 108 / 3);
}
