// The tray glyph drawn for each state, read back pixel by pixel; the snippet;
// which glyph colour goes on which panel.
#include "Application.h"
#include "Harness.h"

#include "Support/FakeXfconf.h"
#include "Support/FakePortalSettings.h"
#include "VeskarUI/Kit/DesktopLook.h"
#include "VeskarUI/Kit/DesktopSettings.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/MenuBar/MenuBarIcon.h"
#include "VeskarUI/MenuBar/MenuBarSnippet.h"

#include <QPainter>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class TrayIcon : public ::testing::Test {
protected:
    void SetUp() override { ensureApplication(); }
};

// The colour at a grid point of a picture drawn at `pixelsPerUnit` from `origin`.
QColor at(const QImage& image, double gx, double gy, double pixelsPerUnit, QPointF origin = {}) {
    return image.pixelColor(int(origin.x() + gx * pixelsPerUnit), int(origin.y() + gy * pixelsPerUnit));
}

bool trayNear(const QColor& got, const QColor& want, int slack = 40) {
    return std::abs(got.red() - want.red()) <= slack && std::abs(got.green() - want.green()) <= slack &&
           std::abs(got.blue() - want.blue()) <= slack && std::abs(got.alpha() - want.alpha()) <= slack;
}

std::string name(const QColor& c) {
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha()).toStdString();
}

// The mark in each state and glyph colour, on a big tray picture: the ring's
// top (twelve o'clock), its right (three o'clock), its left (nine o'clock)
// and the centre, with the stem always in the glyph colour.
TEST_F(TrayIcon, MarkPixelsPerStateAndGlyphColour) {
    const QColor clear(0, 0, 0, 0);
    const QColor red = Look::trayRed();
    const QColor green = Look::trayGreen();
    for (const bool white : {false, true}) {
        const QColor glyph = white ? Qt::white : Qt::black;
        QColor track = glyph;
        track.setAlphaF(0.3f);
        const struct {
            const char* name;
            MenuBarState state;
            QColor top, right, left, centre;
        } cases[] = {
            {"plain", MenuBarState::plain(), clear, clear, clear, clear},
            {"no progress yet", MenuBarState::progress(0), track, track, track, clear},
            {"a third", MenuBarState::progress(0.3), glyph, glyph, track, clear},
            {"done", MenuBarState::progress(1), glyph, glyph, glyph, clear},
            {"missing", MenuBarState::missing(), red, red, red, clear},
            {"backed", MenuBarState::backed(), green, green, green, green},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (white ? " white" : " black"));
            // 216 pixels across: the grid's 108 units at 2 pixels a unit, centred vertically.
            const QImage image = MenuBarIcon::trayImage(c.state, white, 216);
            const double k = 2.0;
            const QPointF origin(0, (216 - 200) / 2.0);
            EXPECT_TRUE(trayNear(at(image, 26, 30, k, origin), glyph)) << name(at(image, 26, 30, k, origin));
            EXPECT_TRUE(trayNear(at(image, 93, 74.5, k, origin), c.top)) << name(at(image, 93, 74.5, k, origin));
            EXPECT_TRUE(trayNear(at(image, 100.5, 82, k, origin), c.right)) << name(at(image, 100.5, 82, k, origin));
            EXPECT_TRUE(trayNear(at(image, 85.5, 82, k, origin), c.left)) << name(at(image, 85.5, 82, k, origin));
            EXPECT_TRUE(trayNear(at(image, 93, 82, k, origin), c.centre)) << name(at(image, 93, 82, k, origin));
        }
    }
}

// The template leaves the coloured marks out; the preview puts the glyph on
// a patch of panel and scales the mark about its own centre.
TEST_F(TrayIcon, TemplateAndPreview) {
    const QImage tpl = MenuBarIcon::templateImage(MenuBarState::backed(), 10);
    EXPECT_EQ(tpl.size(), QSize(173, 160));
    EXPECT_EQ(at(tpl, 93, 82, 1.6).alpha(), 0);           // no green dot
    EXPECT_TRUE(trayNear(at(tpl, 26, 30, 1.6), Qt::black));  // the stem

    const QImage dark = MenuBarIcon::preview(MenuBarState::missing(), true, 10, 1);
    const QImage light = MenuBarIcon::preview(MenuBarState::missing(), false, 10, 1);
    const QImage big = MenuBarIcon::preview(MenuBarState::missing(), true, 10, 2);
    ASSERT_EQ(dark.size(), QSize(280, 240));
    const QPointF origin((280 - 172.8) / 2, (240 - 160) / 2.0);
    EXPECT_TRUE(trayNear(dark.pixelColor(2, 2), QColor::fromRgbF(0.16f, 0.16f, 0.16f), 3));
    EXPECT_TRUE(trayNear(light.pixelColor(2, 2), QColor::fromRgbF(0.93f, 0.93f, 0.93f), 3));
    EXPECT_TRUE(trayNear(at(dark, 26, 30, 1.6, origin), Qt::white));
    EXPECT_TRUE(trayNear(at(light, 26, 30, 1.6, origin), Qt::black));
    // Scale 2: the ring at twice the radius (15 units) around the same centre;
    // the normal ring's place is inside it, on the patch.
    EXPECT_TRUE(trayNear(at(big, 93, 67, 1.6, origin), Look::trayRed()));
    EXPECT_TRUE(trayNear(at(big, 93, 74.5, 1.6, origin), dark.pixelColor(2, 2), 3));
    EXPECT_TRUE(trayNear(at(dark, 93, 74.5, 1.6, origin), Look::trayRed()));
}

// The application icon: transparent corners, the white tile, the dark glyph
// and the green dot centred as designed.
TEST_F(TrayIcon, ApplicationIcon) {
    EXPECT_TRUE(MenuBarIcon::appIcon(0).isNull());
    const QImage icon = MenuBarIcon::appIcon(1024);
    ASSERT_EQ(icon.size(), QSize(1024, 1024));
    EXPECT_EQ(icon.pixelColor(5, 5).alpha(), 0);
    EXPECT_TRUE(trayNear(icon.pixelColor(512, 150), Qt::white, 8));
    // Grid point (x, y) lands at 209.5 + 5x, 272 + 5y.
    EXPECT_TRUE(trayNear(icon.pixelColor(int(209.5 + 5 * 26), 272 + 5 * 30), QColor::fromRgbF(0.11f, 0.11f, 0.12f), 8));
    EXPECT_TRUE(trayNear(icon.pixelColor(int(209.5 + 5 * 93), 272 + 5 * 82), Look::trayGreen(), 8));
    // A shadow below the tile, none far above it.
    EXPECT_GT(icon.pixelColor(512, 930).alpha(), 0);
    EXPECT_EQ(icon.pixelColor(512, 60).alpha(), 0);
}

TEST(TrayPanel, GlyphColourByDesktopSchemeAndPanel) {
    const struct {
        QString desktop;
        std::optional<uint> scheme;
        std::optional<bool> panelDark;
        bool dark;
    } cases[] = {
        {"GNOME", 2u, std::nullopt, true},  // the top bar is dark whatever the scheme
        {"ubuntu:GNOME", std::nullopt, std::nullopt, true},
        {"KDE", 1u, std::nullopt, true},
        {"KDE", 2u, std::nullopt, false},
        {"XFCE", 0u, std::nullopt, false},
        {"XFCE", std::nullopt, std::nullopt, false},
        {"XFCE", 0u, true, true},  // the panel's own dark mode, whatever the scheme
        {"XFCE", 1u, false, true},  // a light panel mode on a dark theme is still dark
        {"XFCE", 0u, false, false},
        {"", 1u, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desktop.toStdString());
        EXPECT_EQ(DesktopSettings::darkPanel(c.desktop, c.scheme, c.panelDark), c.dark);
    }
}

// On XFCE the panel is asked through its settings service: its dark mode gives
// the white glyph, a panel without it (or no such service) the black one.
TEST_F(TrayIcon, AnXfcePanelInDarkModeGetsTheWhiteGlyph) {
    const FakeXfconf::Key darkMode{"xfce4-panel", "/panels/dark-mode"};
    // What the look says once every answer (or error) is in.
    const auto settledDark = [](const QString& desktop) {
        DesktopLook look(QDBusConnection::sessionBus(), desktop);
        EXPECT_TRUE(runUntil([&] { return look.settled(); }));
        return look.darkPanel();
    };
    EXPECT_FALSE(settledDark("XFCE")) << "no settings service on the bus";
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark panel" : "light panel");
        FakeXfconf xfconf({{darkMode, dark}});
        ASSERT_TRUE(xfconf.start());
        EXPECT_EQ(settledDark("XFCE"), dark);
        EXPECT_FALSE(settledDark("KDE")) << "only XFCE's panel is asked";
        xfconf.stop();
    }
    FakeXfconf unset({});
    ASSERT_TRUE(unset.start());
    EXPECT_FALSE(settledDark("XFCE")) << "the setting was never made";
}

// The portal is asked without waiting: while it holds its answers the GUI
// thread runs on (an event posted meanwhile is handled) with a light panel and
// motion on; when they land the look changes, once, and the tray's glyph is
// drawn again in white. A portal that is not there leaves the defaults.
TEST_F(TrayIcon, TheDesktopLookLandsLateWithoutHoldingTheWindow) {
    FakePortalSettings portal({{{"org.freedesktop.appearance", "color-scheme"}, QVariant(1u)},
                               {{"org.gnome.desktop.interface", "enable-animations"}, QVariant(false)}},
                              true);
    ASSERT_TRUE(portal.start());
    DesktopLook look(QDBusConnection::sessionBus(), "KDE");
    int changes = 0;
    QObject::connect(&look, &DesktopLook::changed, [&] { ++changes; });
    EXPECT_FALSE(look.darkPanel());
    EXPECT_FALSE(look.reduceMotion());
    ASSERT_TRUE(runUntil([&] { return portal.asked() == 2; })) << "both questions reach the portal";
    bool handled = false;
    QTimer::singleShot(0, [&] { handled = true; });
    ASSERT_TRUE(runUntil([&] { return handled; }));
    EXPECT_FALSE(look.settled());
    EXPECT_FALSE(look.darkPanel()) << "a light panel until the portal answers";

    portal.answerHeld();
    ASSERT_TRUE(runUntil([&] { return look.settled(); }));
    EXPECT_TRUE(look.darkPanel());
    EXPECT_TRUE(look.reduceMotion());
    EXPECT_EQ(changes, 2) << "each answer that changes what the look says";
    portal.stop();

    DesktopLook none(QDBusConnection::sessionBus(), "KDE");
    ASSERT_TRUE(runUntil([&] { return none.settled(); }));
    EXPECT_FALSE(none.darkPanel());
    EXPECT_FALSE(none.reduceMotion());
}

// Settings the user changes while the program runs reach the look, each
// change that alters what it says told once: the portal's animations and
// colour scheme, XFCE's panel dark mode; another channel's property is not
// the panel's.
TEST_F(TrayIcon, SettingsChangedWhileTheProgramRunsReachTheLook) {
    FakePortalSettings portal({});
    FakeXfconf xfconf({});
    ASSERT_TRUE(portal.start());
    ASSERT_TRUE(xfconf.start());
    DesktopLook look(QDBusConnection::sessionBus(), "XFCE");
    ASSERT_TRUE(runUntil([&] { return look.settled(); }));
    int changes = 0;
    QObject::connect(&look, &DesktopLook::changed, [&] { ++changes; });
    EXPECT_FALSE(look.darkPanel());
    EXPECT_FALSE(look.reduceMotion());

    portal.announce("org.gnome.desktop.interface", "enable-animations", false);
    ASSERT_TRUE(runUntil([&] { return look.reduceMotion(); }));
    // Heard in the order sent: the first two leave the panel light.
    xfconf.announce("xsettings", "/panels/dark-mode", true);
    xfconf.announce("xfce4-panel", "/panels/dark-mode", false);
    xfconf.announce("xfce4-panel", "/panels/dark-mode", true);
    ASSERT_TRUE(runUntil([&] { return look.darkPanel(); }));
    EXPECT_EQ(changes, 2);
    xfconf.announce("xfce4-panel", "/panels/dark-mode", false);
    ASSERT_TRUE(runUntil([&] { return !look.darkPanel(); }));
    portal.announce("org.freedesktop.appearance", "color-scheme", 1u);
    ASSERT_TRUE(runUntil([&] { return look.darkPanel(); }));
    portal.announce("org.gnome.desktop.interface", "enable-animations", true);
    ASSERT_TRUE(runUntil([&] { return !look.reduceMotion(); }));
    EXPECT_EQ(changes, 5);
}

TEST(TrayIconPop, ScaleThroughTheKeys) {
    EXPECT_DOUBLE_EQ(MenuBarIcon::popScale(0), 0.3);
    EXPECT_NEAR(MenuBarIcon::popScale(0.22), 1.35, 1e-9);
    EXPECT_DOUBLE_EQ(MenuBarIcon::popScale(0.4), 1.0);
    EXPECT_DOUBLE_EQ(MenuBarIcon::popScale(5), 1.0);
    double previous = 0;
    for (int i = 0; i <= 22; ++i) {  // growing all the way to the peak
        const double s = MenuBarIcon::popScale(i / 100.0);
        EXPECT_GE(s, previous);
        previous = s;
    }
}

// The snippet: the glyph in the scheme's colour beside the clock, the marks
// in their own colours.
TEST_F(TrayIcon, SnippetInLightAndDark) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        MenuBarSnippet snippet(MenuBarState::backed());
        QPalette palette = snippet.palette();
        palette.setColor(QPalette::Window, dark ? QColor(30, 30, 30) : QColor(236, 236, 236));
        palette.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
        snippet.setPalette(palette);
        snippet.resize(snippet.sizeHint());
        QImage image(snippet.size() * 10, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(10);
        image.fill(palette.color(QPalette::Window));
        snippet.render(&image);
        const QRectF glyph = snippet.glyphRect();
        auto pixel = [&](double gx, double gy) {
            return image.pixelColor(int((glyph.x() + gx * MenuBarIcon::unit) * 10),
                                    int((glyph.y() + gy * MenuBarIcon::unit) * 10));
        };
        EXPECT_TRUE(trayNear(pixel(26, 30), dark ? Qt::white : Qt::black)) << name(pixel(26, 30));
        EXPECT_TRUE(trayNear(pixel(93, 82), Look::trayGreen())) << name(pixel(93, 82));
        snippet.setState(MenuBarState::progress(0));
        image.fill(palette.color(QPalette::Window));
        snippet.render(&image);
        EXPECT_FALSE(trayNear(pixel(93, 82), Look::trayGreen()));
    }
}

}  // namespace
