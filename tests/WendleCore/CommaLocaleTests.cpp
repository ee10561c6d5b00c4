#include "Common/JsonKit.h"
#include "Common/NumberText.h"
#include "WendleCore/Board/MediaItem.h"
#include "WendleCore/Board/Palette.h"

#include "Support/TestLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>

using namespace wendle;

// The application object sets the C library's locale from the environment;
// under a locale with a decimal comma every number written as text must still
// have its point, and JSON must still read and write.
TEST(NumbersAsText, KeepTheirPointUnderADecimalCommaLocale) {
    TestLocales::ProcessLocale german("de_DE");
    if (!german.active()) GTEST_SKIP() << german.whyNot().toStdString();
    char printed[32];
    std::snprintf(printed, sizeof printed, "%.4f", 0.5);
    ASSERT_STREQ(printed, "0,5000") << "the locale is not in force, so this test would prove nothing";

    EXPECT_EQ(PictureEdits(1, true, std::vector<double>{0.5, 0, 0.25, 1}).key(), "t1f1:0.5000,0.0000,0.2500,1.0000");
    EXPECT_EQ(NumberText::fixed(1234.5, 2), "1234.50");
    EXPECT_EQ(Palette::hex(0.5, 0.25, 1), "#8040FF");
    EXPECT_EQ(Palette::rgb("#8040FF")->g, 64 / 255.0);

    const auto parsed = JsonKit::parse(R"({"aspect":1.5,"time":0.25})");
    ASSERT_TRUE(parsed);
    EXPECT_EQ((*parsed)["aspect"].get<double>(), 1.5);
    EXPECT_EQ(*JsonKit::dump(*parsed), R"({"aspect":1.5,"time":0.25})");
}
