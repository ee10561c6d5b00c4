/*
 * Pins exact palette values for a light and a dark window, then how a label and the wordmark use
 * colour and type size. The appearance is switched by handing over a palette whose window colour
 * is light or dark, with no system setting touched. The colour tests share one helper for building
 * those palettes, while the wordmark test needs only a size and a colour.
 */
#include "PlanningFixture.h"

#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Small/CardLabel.h"
#include "WendleUI/Small/Wordmark.h"

#include <QApplication>
#include <QTest>

using namespace wendle;

namespace {

// Starts from the application's palette and replaces the Window role alone, so two results differ
// in nothing else.
QPalette withWindow(const QColor& window) {
    QPalette p = QApplication::palette();
    p.setColor(QPalette::Window, window);
    return p;
}

TEST(PlanningPalette, EachColourInBothAppearances) {
    const QPalette light = withWindow(QColor(236, 236, 236));
    const QPalette dark = withWindow(QColor(30, 30, 30));
    struct Case {
        const char* name;
        const AppearanceColour& colour;
        QRgb light, dark;  // ARGB
    };
    const Case cases[] = {
        {"ink", Planning::ink(), 0xFF1D1D1F, 0xFFF5F5F7},
        {"inkSoft", Planning::inkSoft(), 0xFF6E6E73, 0xFF98989F},
        {"inkFaint", Planning::inkFaint(), 0xFFA1A1A6, 0xFF636369},
        {"page", Planning::page(), 0xFFF5F5F7, 0xFF161618},
        {"paper", Planning::paper(), 0xFFF6F6F3, 0xFF1E1F22},
        {"surface", Planning::surface(), 0xFFFFFFFF, 0xFF25262B},
        {"well", Planning::well(), 0xFFEDEDF0, 0xFF2C2D32},
        {"pickFill", Planning::pickFill(), 0xFFE8F1FE, 0xFF16304F},
        {"pickInk", Planning::pickInk(), 0xFF0B5CCC, 0xFF9CCCFF},
    };
    for (const Case& c : cases) {
        // rgba() includes alpha, so the leading FF in the table also requires these colours to be
        // opaque.
        EXPECT_EQ(c.colour.in(light).rgba(), c.light) << c.name;
        EXPECT_EQ(c.colour.in(dark).rgba(), c.dark) << c.name;
    }
    // The translucent ones darken (or lighten) what is under them, never hide it.
    const std::pair<const AppearanceColour&, std::pair<double, double>> translucent[] = {
        {Planning::edge(), {0.14, 0.15}}, {Planning::rule(), {0.08, 0.08}}, {Planning::dot(), {0.075, 0.06}}};
    for (const auto& [colour, alphas] : translucent) {
        // rgb() reports alpha as FF whatever the colour holds, so the mask leaves just black or
        // white; the real alpha is checked below.
        EXPECT_EQ(colour.in(light).rgb() & 0xFFFFFF, 0x000000u);
        EXPECT_EQ(colour.in(dark).rgb() & 0xFFFFFF, 0xFFFFFFu);
        // The tolerance is just over one 8-bit step (1/255): 0.14 stored as 36/255, about 0.1412,
        // still passes.
        EXPECT_NEAR(colour.in(light).alphaF(), alphas.first, 0.004);
        EXPECT_NEAR(colour.in(dark).alphaF(), alphas.second, 0.004);
    }
    // Made once and shared.
    EXPECT_EQ(&Planning::page(), &Planning::page());
}

TEST(PlanningPalette, ALabelFollowsAPaletteChangeWithoutBeingRebuilt) {
    QWidget holder;
    holder.setPalette(withWindow(QColor(236, 236, 236)));
    auto* label = new CardLabel(QStringLiteral("Scene"), &holder);
    holder.show();
    EXPECT_EQ(label->text(), QStringLiteral("SCENE"));
    EXPECT_EQ(label->accessibleName(), QStringLiteral("Scene"));
    EXPECT_EQ(label->palette().color(QPalette::WindowText).rgb(), 0xFF6E6E73u);
    // No events are processed before the next check, so the label must have its new colour by the
    // time setPalette on its parent returns.
    holder.setPalette(withWindow(QColor(30, 30, 30)));
    EXPECT_EQ(label->palette().color(QPalette::WindowText).rgb(), 0xFF98989Fu);
    holder.setPalette(withWindow(QColor(236, 236, 236)));
    EXPECT_EQ(label->palette().color(QPalette::WindowText).rgb(), 0xFF6E6E73u);
    // The upper case is the same in every locale, and markup stays text.
    EXPECT_EQ(CardLabel(QStringLiteral("<i>file</i>")).text(), QStringLiteral("<I>FILE</I>"));
    EXPECT_EQ(CardLabel(QStringLiteral("x")).textFormat(), Qt::PlainText);
}

TEST(Wordmark, SpacesItsPiecesByTheTypeSize) {
    const Wordmark mark(20, Qt::green);
    const Wordmark::Pieces p = mark.pieces();
    // At size 20 the gap is 0.2 of the size, the dot 0.24 and the space before it 0.06.
    EXPECT_NEAR(p.second.left() - p.first.right(), 4.0, 1e-9);
    EXPECT_NEAR(p.dot.width(), 4.8, 1e-9);
    EXPECT_NEAR(p.dot.left() - p.second.right(), 1.2, 1e-9);
    EXPECT_NEAR(p.dot.bottom(), p.baseline, 1e-9);
    EXPECT_EQ(mark.sizeHint(), mark.minimumSizeHint());
}

}  // namespace
