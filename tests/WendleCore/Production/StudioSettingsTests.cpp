/*
 * Checks how studio settings are read from JSON and written back. Reading forgives a key that is
 * missing or null by using the default of that field, but it refuses the whole record for a value
 * of the wrong type. The tests start from a record whose fields all differ from their defaults, so
 * a field that is lost or reset by mistake shows up in the comparison.
 */
#include "WendleCore/Production/StudioSettings.h"

#include "Support/HostileJson.h"

#include <gtest/gtest.h>

#include <set>

using namespace wendle;
using JsonKit::Json;

namespace {

// Collects the top-level keys only. As a set it can be compared in full, so an extra key fails as
// well as a missing one.
std::set<std::string> studioKeysOf(const Json& j) {
    std::set<std::string> keys;
    for (const auto& [k, v] : j.items()) keys.insert(k);
    return keys;
}

// Every field away from its default.
StudioSettings unusual() {
    // A field left at its default here would weaken the test on defaults: resetting it would
    // change nothing. A new field therefore needs an unusual value here too.
    StudioSettings s;
    s.studioName = "Harbour Light";
    s.askToApprove = false;
    s.allowPDF = false;
    s.showShootDays = false;
    s.showTalentSizes = true;
    s.passwordNewLinks = true;
    s.voiceSamples = "Warm, plain.\n\nShort lines.";
    s.learnFromBoards = false;
    s.avoidWords = "moody, epic, vibes";
    s.logo = MediaItem(QUuid("{11111111-2222-4333-8444-555555555555}"), "LOGO.png", 2.0, std::nullopt, false);
    s.showStudioName = false;
    return s;
}

}  // namespace

TEST(StudioSettings, EachMissingOrNullKeyTakesItsOwnDefault) {
    const StudioSettings d;
    const StudioSettings full = unusual();
    // Field by field: the key gone (or null) resets that field and no other.
    struct Row {
        // reset does to the struct what removing the key must do to the record that is read.
        const char* key;
        std::function<void(StudioSettings&)> reset;
    };
    const std::vector<Row> rows{
        {"studioName", [&](StudioSettings& s) { s.studioName = d.studioName; }},
        {"askToApprove", [&](StudioSettings& s) { s.askToApprove = d.askToApprove; }},
        {"allowPDF", [&](StudioSettings& s) { s.allowPDF = d.allowPDF; }},
        {"showShootDays", [&](StudioSettings& s) { s.showShootDays = d.showShootDays; }},
        {"showTalentSizes", [&](StudioSettings& s) { s.showTalentSizes = d.showTalentSizes; }},
        {"passwordNewLinks", [&](StudioSettings& s) { s.passwordNewLinks = d.passwordNewLinks; }},
        {"voiceSamples", [&](StudioSettings& s) { s.voiceSamples = d.voiceSamples; }},
        {"learnFromBoards", [&](StudioSettings& s) { s.learnFromBoards = d.learnFromBoards; }},
        {"avoidWords", [&](StudioSettings& s) { s.avoidWords = d.avoidWords; }},
        {"logo", [&](StudioSettings& s) { s.logo.reset(); }},
        {"showStudioName", [&](StudioSettings& s) { s.showStudioName = d.showStudioName; }},
    };
    for (const Row& row : rows) {
        // Starts from the full record, so the comparison also shows that the other ten fields kept
        // their values.
        StudioSettings expected = full;
        row.reset(expected);
        for (bool asNull : {false, true}) {
            SCOPED_TRACE(std::string(row.key) + (asNull ? " null" : " missing"));
            Json j = full.toJson();
            // Null and missing are two different inputs that must have the same result.
            if (asNull) j[row.key] = nullptr;
            else j.erase(row.key);
            const auto r = JsonKit::read<StudioSettings>(j);
            ASSERT_TRUE(r) << r.problem().text().toStdString();
            EXPECT_EQ(*r, expected);
        }
    }
    // The rows above compare against d itself and would follow a changed default without notice.
    // These lines pin the defaults down as fixed values.
    EXPECT_TRUE(d.askToApprove && d.allowPDF && d.showShootDays && d.learnFromBoards && d.showStudioName);
    EXPECT_FALSE(d.showTalentSizes || d.passwordNewLinks || d.logo);
    EXPECT_TRUE(d.studioName.isEmpty() && d.voiceSamples.isEmpty() && d.avoidWords.isEmpty());
}

TEST(StudioSettings, WritesEveryFieldAndDropsUnknownKeys) {
    // An empty object is the extreme case: all keys are missing and the result equals a new
    // record.
    const auto empty = JsonKit::read<StudioSettings>(Json::object());
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, StudioSettings());
    // Defaults are written out too. Only the logo is left out while it is unset, which makes ten
    // keys for eleven fields.
    EXPECT_EQ(studioKeysOf(empty->toJson()),
              (std::set<std::string>{"studioName", "askToApprove", "allowPDF", "showShootDays", "showTalentSizes",
                                     "passwordNewLinks", "voiceSamples", "learnFromBoards", "avoidWords",
                                     "showStudioName"}));
    // An unknown key does not stop the reading, but it is not kept, so it is gone after the next
    // write.
    Json withUnknown = unusual().toJson();
    withUnknown["theme"] = "dark";
    const auto read = JsonKit::read<StudioSettings>(withUnknown);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, unusual());
    EXPECT_FALSE(read->toJson().contains("theme"));
    EXPECT_TRUE(read->toJson().contains("logo"));

    // One wrongly typed value costs the whole record, also inside the logo.
    for (const auto& [key, value] : std::vector<std::pair<std::string, Json>>{
             {"allowPDF", "yes"}, {"studioName", 7}, {"logo", "LOGO.png"}, {"showStudioName", 0}}) {
        // The types are not converted: 0 is not read as false, nor "yes" as true.
        Json j = unusual().toJson();
        j[key] = value;
        EXPECT_FALSE(JsonKit::read<StudioSettings>(j)) << key;
    }
    Json badLogo = unusual().toJson();
    // The default for missing keys stops at the top level. Inside the logo a missing key is an
    // error, reported with its full path.
    badLogo["logo"].erase("isLoop");
    EXPECT_EQ(JsonKit::read<StudioSettings>(badLogo).problem().path, "logo.isLoop");
}

// The name may be hidden only if there is a logo to show instead, so showStudioName matters only
// once a logo is set.
TEST(StudioSettings, NamesStudioAndEquality) {
    StudioSettings s;
    s.showStudioName = false;
    EXPECT_TRUE(s.namesStudio());  // without a logo the name always shows
    s.logo = unusual().logo;
    EXPECT_FALSE(s.namesStudio());
    s.showStudioName = true;
    EXPECT_TRUE(s.namesStudio());
    StudioSettings other = StudioSettings();
    other.passwordNewLinks = true;
    EXPECT_NE(other, StudioSettings());
}

TEST(StudioSettings, SurvivesHostileInput) {
    // Answers for each altered input whether its null may be accepted. A path without a dot is a
    // key of the record itself. The empty path, where the whole record is replaced, is ruled out,
    // and inside the logo only its optional fields pass.
    HostileJson::checkReader<StudioSettings>(unusual().toJson(), [](const HostileJson::Case& c) {
        // Null anywhere directly in the record is a missing value; inside the logo it is not.
        return c.replacement && c.replacement->is_null() && !c.path.empty() &&
               (c.path.find('.') == std::string::npos || c.shape() == "logo.caption" || c.shape() == "logo.time" ||
                c.shape() == "logo.edits");
    });
}
