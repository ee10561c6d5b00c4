// Which box takes a fill, and under which key.
#include "WendleCore/Board/Fills.h"

#include <gtest/gtest.h>

using namespace wendle;

namespace {

// A call sheet or budget is one fill for the whole sheet; a shot list and a
// hero-video box take none; any other box is filled under its own key.
TEST(Fills, BoxFillKeyBySectionAndBox) {
    struct Case {
        SectionKind kind;
        const char* key;
        std::optional<QString> fillKey;
    };
    const Case cases[] = {
        {SectionKind::logistics, "days", "sheet"}, {SectionKind::budget, "total", "sheet"},
        {SectionKind::shots, "notes", std::nullopt}, {SectionKind::hero, "video0", std::nullopt},
        {SectionKind::budget, "video", std::nullopt}, {SectionKind::idea, "goal", "goal"},
        {SectionKind::brief, "videos brief", std::nullopt}, {SectionKind::brief, "brief", "brief"},
    };
    for (const Case& c : cases) {
        BoardSection section(QUuid::createUuid(), c.kind, "S");
        EXPECT_EQ(Fills::boxFillKey(section, c.key), c.fillKey) << c.key;
    }
}

}  // namespace
