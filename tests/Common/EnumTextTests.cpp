/*
 * Checks one table that turns enum values into texts and back, directly and through JSON. The
 * table is constexpr, so the order of its cases is already checked while compiling, and the tests
 * then share it. Direct lookups answer a miss with an empty text or nullopt, whereas reading JSON
 * throws.
 */
#include "Common/EnumText.h"
#include "Support/Printers.h"

#include <gtest/gtest.h>

namespace {

enum class Light { green, red, grey };

constexpr auto lights = enumTexts<Light>("light", {
    {Light::green, u"green"},
    {Light::red, u"red"},
    {Light::grey, u"Grey"},
});
static_assert(lights.cases() == std::array{Light::green, Light::red, Light::grey});

}  // namespace

TEST(EnumText, TextsAndCasesComeFromOneTableAndCompareExactly) {
    EXPECT_EQ(lights.text(Light::red), "red");
    EXPECT_EQ(lights.text(Light::grey), "Grey");
    // 7 is a valid value of the enum's underlying int but has no row.
    EXPECT_EQ(lights.text(static_cast<Light>(7)), "");
    EXPECT_EQ(lights.fromText(u"green"), Light::green);
    EXPECT_EQ(lights.fromText(u"Grey"), Light::grey);
    EXPECT_EQ(lights.fromText(u"grey"), std::nullopt);
    EXPECT_EQ(lights.fromText(u"green "), std::nullopt);
    EXPECT_EQ(lights.fromText(u""), std::nullopt);
}

TEST(EnumText, JsonIsTheTextAndReadingRefusesAnythingElse) {
    EXPECT_EQ(lights.toJson(Light::grey), Json("Grey"));
    EXPECT_EQ(lights.fromJson(Json("red")), Light::red);
    EXPECT_THROW(lights.fromJson(Json(1)), nlohmann::json::type_error);
    EXPECT_THROW(lights.fromJson(Json(nullptr)), nlohmann::json::type_error);
    EXPECT_THROW(lights.fromJson(Json::array({"red"})), nlohmann::json::type_error);
    // Caught by hand because the message is checked too: it joins the table's name, "light", with
    // the refused text.
    try {
        lights.fromJson(Json("amber"));
        ADD_FAILURE() << "an unknown text was read";
    } catch (const nlohmann::json::other_error& e) {
        EXPECT_NE(std::string(e.what()).find("unknown light amber"), std::string::npos) << e.what();
    }
}
