// One-line texts in narrow places are made smaller before they are cut.
#include "PlanningFixture.h"

#include "VeskarUI/Kit/FittedText.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QFontMetricsF>

using namespace wendle;

// Measures one string at 13 and at 11 pixels, derives four room widths from those two
// measurements, and checks the text and font that fit returns for each.
TEST(FittedText, ShrinksToFitBeforeCuttingAndNeverBelowTheSmallest) {
    const QString text = QStringLiteral("Shared with clients");
    QFont font = planningFont(13);
    const double full = QFontMetricsF(font).horizontalAdvance(text);
    QFont small = font;
    small.setPixelSize(11);  // the planning fonts are sized in pixels
    const double atSmallest = QFontMetricsF(small).horizontalAdvance(text);
    // Were the two widths equal, the halfway room would hold the text at 13 and the second case
    // could not expect a smaller font.
    ASSERT_LT(atSmallest, full);
    struct Case {
        const char* what;
        double room;
        bool whole;
        int size;  // the font's pixel size; 0: any below 13
    };
    const std::vector<Case> cases{
        {"room for all of it", full + 1, true, 13},
        {"room for it smaller", (full + atSmallest) / 2, true, 0},
        {"room for it at the smallest", atSmallest + 0.5, true, 0},
        {"too narrow even then", atSmallest / 2, false, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FittedText fitted = FittedText::fit(text, font, c.room, 11);
        EXPECT_EQ(fitted.text == text, c.whole) << fitted.text.toStdString();
        // Measured in the returned font, so a cut text must fit its room too.
        EXPECT_LE(QFontMetricsF(fitted.font).horizontalAdvance(fitted.text), c.room);
        if (c.size > 0) EXPECT_EQ(fitted.font.pixelSize(), c.size);
        else EXPECT_LT(fitted.font.pixelSize(), 13);
        // With the check above, a size of 0 in the table accepts just 11 or 12, as pixel sizes are
        // whole numbers.
        EXPECT_GE(fitted.font.pixelSize(), 11);
    }
}
