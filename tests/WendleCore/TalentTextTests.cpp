/*
 * Pins down how a talent's free text is read: when it yields a profile handle and web address, and
 * which pieces of a detail line are taken out as sizes. Tables of inputs are run in loops that add
 * the input to a failure's message, since the line number alone would not tell which row broke.
 * The tests share no state and can run in any order.
 */
#include "WendleCore/Production/TalentText.h"

#include <gtest/gtest.h>

using namespace wendle;

namespace {

// Handle and address stand or fall together: each row expects both or neither. The address is
// built afresh from the handle rather than passed on from the input, so an http link comes out as
// https, and query, fragment and further path are gone, while the handle keeps its letter case. A
// link to Ana_M with saved/all and a query behind it gives @Ana_M and the plain profile address.
TEST(TalentText, OnlyAHandleOnTheProfileSiteMakesAnHttpsAddress) {
    // Each row is the text, its handle and its address. What follows a name in the path decides
    // whether it is a profile: "ana.m/reels" and "ana.m/Reels" are accepted whatever the case, but
    // "ana.m/3141" is refused, as 3141 is no profile page. "ana-m" is refused for its hyphen even
    // with "reels" behind it.
    const std::vector<std::tuple<QString, std::optional<QString>, std::optional<QString>>> cases{
        {QStringLiteral("@ana.m"), QStringLiteral("@ana.m"), QStringLiteral("https://www.instagram.com/ana.m/")},
        {QStringLiteral("  @Ana_M  "), QStringLiteral("@Ana_M"), QStringLiteral("https://www.instagram.com/Ana_M/")},
        {QStringLiteral("https://instagram.com/ana.m?igsh=1"), QStringLiteral("@ana.m"), QStringLiteral("https://www.instagram.com/ana.m/")},
        {QStringLiteral("instagram.com/ana.m/"), QStringLiteral("@ana.m"), QStringLiteral("https://www.instagram.com/ana.m/")},
        {QStringLiteral("javascript:alert(1)"), std::nullopt, std::nullopt},
        {QStringLiteral("file:///etc/passwd"), std::nullopt, std::nullopt},
        {QStringLiteral("https://evil.example/ana.m"), std::nullopt, std::nullopt},
        {QStringLiteral("https://www.instagram.com/p/abc"), std::nullopt, std::nullopt},
        // Whatever follows the handle in a profile link: another page of the
        // profile, a query, a fragment; a page of the site itself names no one.
        {QStringLiteral("https://www.instagram.com/ana.m/reels/"), QStringLiteral("@ana.m"), QStringLiteral("https://www.instagram.com/ana.m/")},
        {QStringLiteral("instagram.com/ana.m/tagged"), QStringLiteral("@ana.m"), QStringLiteral("https://www.instagram.com/ana.m/")},
        {QStringLiteral("https://instagram.com/@ana.m/reels/?hl=en#top"), QStringLiteral("@ana.m"), QStringLiteral("https://www.instagram.com/ana.m/")},
        {QStringLiteral("http://www.instagram.com/Ana_M/saved/all/?igsh=MTc4"), QStringLiteral("@Ana_M"), QStringLiteral("https://www.instagram.com/Ana_M/")},
        {QStringLiteral("https://www.instagram.com/ana.m?igsh=MTc4&utm=a/b"), QStringLiteral("@ana.m"), QStringLiteral("https://www.instagram.com/ana.m/")},
        {QStringLiteral("https://www.instagram.com//ana.m//"), QStringLiteral("@ana.m"), QStringLiteral("https://www.instagram.com/ana.m/")},
        {QStringLiteral("https://www.instagram.com/reel/C1x2y3/"), std::nullopt, std::nullopt},
        {QStringLiteral("https://www.instagram.com/stories/ana.m/3141/"), std::nullopt, std::nullopt},
        {QStringLiteral("https://www.instagram.com/explore/tags/surf/"), std::nullopt, std::nullopt},
        {QStringLiteral("https://www.instagram.com/?hl=en"), std::nullopt, std::nullopt},
        {QStringLiteral("https://www.instagram.com/ana-m/reels/"), std::nullopt, std::nullopt},
        // More path than the profile's own pages: the site's pages, no profile.
        {QStringLiteral("https://www.instagram.com/direct/inbox/"), std::nullopt, std::nullopt},
        {QStringLiteral("https://www.instagram.com/about/us/"), std::nullopt, std::nullopt},
        {QStringLiteral("https://www.instagram.com/legal/privacy/"), std::nullopt, std::nullopt},
        {QStringLiteral("https://www.instagram.com/ana.m/3141/"), std::nullopt, std::nullopt},
        {QStringLiteral("https://www.instagram.com/ana.m/Reels/"), QStringLiteral("@ana.m"), QStringLiteral("https://www.instagram.com/ana.m/")},
        {QStringLiteral("https://www.instagram.com/ana.m/guides/"), QStringLiteral("@ana.m"), QStringLiteral("https://www.instagram.com/ana.m/")},
        {QStringLiteral("https://www.instagram.com/ana.m/followers/"), QStringLiteral("@ana.m"), QStringLiteral("https://www.instagram.com/ana.m/")},
        {QStringLiteral("https://evil.example/ana.m/reels/"), std::nullopt, std::nullopt},
        {QStringLiteral("@ana/../x"), std::nullopt, std::nullopt},
        {QStringLiteral("@"), std::nullopt, std::nullopt},
        {QString(), std::nullopt, std::nullopt},
    };
    for (const auto& [text, handle, address] : cases) {
        EXPECT_EQ(TalentText::handle(text), handle) << text.toStdString();
        const auto url = TalentText::profileUrl(text);
        // A missing address becomes an empty optional, so one comparison catches an address that
        // should not be there, one that is lacking and one that is wrong.
        EXPECT_EQ(url ? std::optional<QString>(url->toString()) : std::nullopt, address) << text.toStdString();
        // Rows without an address have no scheme to look at. For the others this holds apart from
        // the table, so a row added with another scheme in its expected address still fails.
        if (url) {
            EXPECT_EQ(url->scheme(), QStringLiteral("https"));
        }
    }
}

// A handle comes back with exactly one @ in front, whether the input had none, one or two. A blank
// or hyphen inside refuses the whole text instead of cutting it there, so "studio one" does not
// become @studio, and "@@" has no name left to give.
TEST(TalentText, BareAndDoubledHandlesAreHandles) {
    const std::vector<std::pair<QString, std::optional<QString>>> cases{
        {QStringLiteral("@studio_one"), QStringLiteral("@studio_one")},
        {QStringLiteral("studio_one"), QStringLiteral("@studio_one")},
        {QStringLiteral("@@studio"), QStringLiteral("@studio")},
        {QStringLiteral("https://www.instagram.com/@studio_one/#top"), QStringLiteral("@studio_one")},
        {QStringLiteral("https://instagram.com/studio_one/?hl=en"), QStringLiteral("@studio_one")},
        {QStringLiteral("studio one"), std::nullopt},
        {QStringLiteral("studio-one"), std::nullopt},
        {QStringLiteral("@@"), std::nullopt},
    };
    for (const auto& [text, handle] : cases) EXPECT_EQ(TalentText::handle(text), handle) << text.toStdString();
    // The address takes the cleaned name, so neither @ of the input reaches its path.
    EXPECT_EQ(TalentText::profileUrl(QStringLiteral("@@studio"))->toString(), QStringLiteral("https://www.instagram.com/studio/"));
}

// A detail is judged piece by piece between its middle dots, and the pieces kept are joined again
// with a single separator.
TEST(TalentText, SizesLeaveTheDetail) {
    // Of four pieces "Size 10" and "EU 42" go, and the two left over close up in their old order.
    EXPECT_EQ(TalentText::withoutSizes(QStringLiteral("Lead · Size 10 · EU 42 · Fisherman")), QStringLiteral("Lead · Fisherman"));
    // A bare size letter or pair of numbers goes without any size word beside it, and no separator
    // is left hanging after "Child".
    EXPECT_EQ(TalentText::withoutSizes(QStringLiteral("Child · M · 32/34")), QStringLiteral("Child"));
    // An M that merely begins a word is no size, nor is a number word in ordinary text.
    EXPECT_EQ(TalentText::withoutSizes(QStringLiteral("Mum of three")), QStringLiteral("Mum of three"));
}

// The ways sizes are usually written all stay off a shared page, also on a
// line of their own; words that only start like a size word stay.
TEST(TalentText, EveryUsualWayOfWritingASizeLeaves) {
    // Each row is a detail and what stays of it. A size word needs a measure with it: "Shoe size
    // 9" goes, "Shoes" and "Size matters" stay, and an ordinal as in "UK 2nd unit" is no measure.
    // A line made up of sizes alone goes with its line break, so "Lead" and "Surfer" end up on
    // neighbouring lines, and a detail of nothing but sizes comes out empty.
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("Lead · Shoe size 9"), QStringLiteral("Lead")},
        {QStringLiteral("Lead · Dress size 10 · Size UK 10"), QStringLiteral("Lead")},
        {QStringLiteral("Shoes UK 7 · Waist 32in · Chest 38in · Jacket 40R"), QString()},
        {QStringLiteral("Extra · S/M · XS-S"), QStringLiteral("Extra")},
        {QStringLiteral("Lead\nSize 10 · Shoe: 9\nSurfer"), QStringLiteral("Lead\nSurfer")},
        {QStringLiteral("Size matters · UK based · Usher · Hat trick"),
         QStringLiteral("Size matters · UK based · Usher · Hat trick")},
        {QStringLiteral("Props · Hats · Shoes · Suits"), QStringLiteral("Props · Hats · Shoes · Suits")},
        {QStringLiteral("Lead · Bust 34 · Hips 36 · 8-10 · Inside leg 32 · Jeans 30/32 · Bra 34B"), QStringLiteral("Lead")},
        {QStringLiteral("Model · 34-26-36 · 32W 34L · W32 L34 · Neck 15.5"), QStringLiteral("Model")},
        {QStringLiteral("Lead · UK 2nd unit · US 1st AD · Chest 2nd row"),
         QStringLiteral("Lead · UK 2nd unit · US 1st AD · Chest 2nd row")},
    };
    // The match is exact, so a stray separator, blank or line break left behind fails the row too.
    for (const auto& [detail, kept] : cases) EXPECT_EQ(TalentText::withoutSizes(detail), kept) << detail.toStdString();
}

}  // namespace
