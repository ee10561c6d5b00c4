// Where the tray popover goes: the strip standing for the icon on another
// screen, the anchor the popover hangs from, its corner by the icon at each
// screen edge, and the screen an unasked opening goes to.
#include "VeskarUI/MenuBar/PopoverPlacement.h"

#include <gtest/gtest.h>

namespace {

using namespace PopoverPlacement;

std::string text(const std::optional<QRect>& r) {
    if (!r) return "none";
    return QStringLiteral("%1,%2 %3x%4").arg(r->x()).arg(r->y()).arg(r->width()).arg(r->height()).toStdString();
}

// Two screens side by side: a laptop (1440 × 900) at the left and a larger
// display (2560 × 1440) to its right, tops aligned.
const QRect laptop(0, 0, 1440, 900);
const QRect external(1440, 0, 2560, 1440);

TEST(PopoverPlacement, SpotKeepsTheDistanceFromTheRightEdge) {
    const struct {
        const char* name;
        QRect button, from, to;
        int thickness;
        std::optional<QRect> want;
    } cases[] = {
        // 100 from the right of the external screen: 100 from the right of the laptop, at its top.
        {"top panel to laptop", QRect(3900, 2, 24, 24), external, laptop, 28, QRect(1340, 0, 24, 28)},
        {"top panel to external", QRect(1400, 0, 20, 24), laptop, external, 24, QRect(3960, 0, 20, 24)},
        // A bottom panel's icon lands at the bottom of the other screen.
        {"bottom panel", QRect(3950, 1410, 24, 24), external, laptop, 30, QRect(1390, 870, 24, 30)},
        // The icon's place is kept even when the other screen is narrower than the distance.
        {"far left", QRect(1450, 0, 24, 24), external, laptop, 24, QRect(-1110, 0, 24, 24)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text(spot(c.button, c.from, c.to, c.thickness)), text(c.want));
    }
}

TEST(PopoverPlacement, AnchorSpotByScreens) {
    const QList<QRect> both{laptop, external};
    const QRect onExternal(3900, 2, 24, 24);
    const QRect onLaptop(1300, 2, 24, 24);
    // A panel hidden above the screens: the icon lies above the top edge.
    const QRect hidden(2000, -30, 24, 24);
    const struct {
        const char* name;
        std::optional<QRect> own;
        QList<QRect> screens;
        std::optional<QRect> target;
        QRect button;
        std::optional<QRect> want;
    } cases[] = {
        {"icon on its screen, no target", external, both, std::nullopt, onExternal, std::nullopt},
        {"target is the icon's screen", laptop, both, laptop, onLaptop, std::nullopt},
        {"target elsewhere", external, both, laptop, onExternal, QRect(1340, 0, 24, 28)},
        // The window's screen does not hold the icon: the screens are searched.
        {"own screen wrong", laptop, both, laptop, onExternal, QRect(1340, 0, 24, 28)},
        {"hidden panel", std::nullopt, both, std::nullopt, hidden, QRect(2000, 0, 24, 28)},
        {"hidden panel, target elsewhere", std::nullopt, both, laptop, hidden, QRect(-560, 0, 24, 28)},
        {"no screen under the icon", std::nullopt, both, laptop, QRect(5000, 0, 24, 24), std::nullopt},
        {"no screens", std::nullopt, {}, std::nullopt, onLaptop, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text(anchorSpot(c.own, c.screens, c.target, c.button, 28)), text(c.want));
    }
    // Of two screens stacked under the icon, the higher one is taken.
    const QList<QRect> stacked{QRect(0, 900, 1440, 900), laptop};
    EXPECT_EQ(text(anchorSpot(std::nullopt, stacked, std::nullopt, QRect(100, -24, 24, 24), 24)),
              text(QRect(100, 0, 24, 24)));
}

TEST(PopoverPlacement, CornerByTheIconAtEachEdge) {
    // The available area of a 1920 × 1080 screen with a 28-high top panel.
    const QRect area(0, 28, 1920, 1052);
    const QSize size(340, 300);
    const struct {
        const char* name;
        QRect anchor, available;
        QPoint want;
    } cases[] = {
        {"top panel, middle", QRect(940, 2, 24, 24), area, QPoint(782, 30)},
        {"top panel, right corner", QRect(1890, 2, 24, 24), area, QPoint(1580, 30)},
        {"top panel, left corner", QRect(4, 2, 24, 24), area, QPoint(0, 30)},
        // A bottom panel: the popover rises above the icon.
        {"bottom panel", QRect(1800, 1054, 24, 24), QRect(0, 0, 1920, 1050), QPoint(1580, 750)},
        // A side panel at the right: the popover stays inside, beside it.
        {"right panel, high", QRect(1890, 200, 24, 24), QRect(0, 0, 1880, 1080), QPoint(1540, 228)},
        {"right panel, low", QRect(1890, 900, 24, 24), QRect(0, 0, 1880, 1080), QPoint(1540, 596)},
        // The pointer as the anchor when the tray gives no place.
        {"pointer", QRect(500, 10, 1, 1), area, QPoint(330, 28)},
        // Larger than the area: its top-left corner stays inside.
        {"too small an area", QRect(10, 2, 24, 24), QRect(0, 28, 200, 200), QPoint(0, 28)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(place(c.anchor, c.available, size), c.want);
    }
    EXPECT_EQ(topRight(area, size), QPoint(1920 - 4 - 340, 32));
}

TEST(PopoverPlacement, BuiltInPick) {
    const struct {
        const char* name;
        QStringList names;
        QString builtIn;
        int primary;
        std::optional<int> want;
    } cases[] = {
        {"the built-in connector", {"HDMI-1", "eDP-1"}, "eDP-1", 0, 1},
        {"no built-in: the primary", {"HDMI-1", "DP-2"}, "", 1, 1},
        {"a built-in name no screen has", {"HDMI-1"}, "LVDS-1", 0, 0},
        {"no screens", {}, "eDP-1", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(builtInPick(c.names, c.builtIn, c.primary), c.want);
    }
}

}  // namespace
