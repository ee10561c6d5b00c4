/*
 * Feeds JSON texts, in-memory documents, dates and numbers through the JsonKit and NumberText
 * functions and compares each value or problem with an exact expectation. Board, Card and Media
 * give reads a path several steps deep: each fromJson asks for the next type down, so a failure at
 * the bottom has to gather every key and index above it. readValue joins parsing and reading for
 * cases that start as text, while other cases build a Json in memory to reach values no text can
 * give, such as NaN. The larger tests walk tables of rows under SCOPED_TRACE, so a failed
 * expectation names its row.
 */
#include "Common/JsonKit.h"
#include "Common/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>

using JsonKit::Json;

namespace {

// A small record tree, as the board's readers nest them.
struct Media {
    bool isLoop = false;
    // Read as optional, so a missing key and an explicit null both leave it empty, while a value
    // of another type is still a failure.
    std::optional<double> time;
    // Braced initialisers run left to right, so isLoop is judged before time and is the one
    // reported when both are bad.
    static Media fromJson(const Json& j) {
        return {JsonKit::require<bool>(j, "isLoop"), JsonKit::optional<double>(j, "time")};
    }
};
struct Card {
    Media media;
    static Card fromJson(const Json& j) { return {JsonKit::require<Media>(j, "media")}; }
};
struct Board {
    std::vector<Card> free;
    static Board fromJson(const Json& j) { return {JsonKit::require<std::vector<Card>>(j, "free")}; }
};

// A braced pair that starts with a string becomes an object member, so this gives {"free":[...]}
// with the cards in the order passed.
Json boardOf(std::vector<Json> cards) { return Json{{"free", cards}}; }
// Has no time key, so boards built on it also exercise the absent optional.
Json goodCard() { return Json{{"media", {{"isLoop", false}}}}; }

// The value read from one JSON text, or the problem.
template <class T>
JsonKit::Result<T> readValue(const std::string& text) {
    auto parsed = JsonKit::parse(text);
    if (!parsed) return parsed.problem();
    return JsonKit::read<T>(*parsed);
}

}  // namespace

// Each row spoils one spot of a document and expects the path to it, the wording and the kind.
// Indexes count from zero: the fourth card of four is free[3].
TEST(JsonKit, AFailureNamesThePathToTheBadValue) {
    using Kind = JsonKit::Problem::Kind;
    struct Row {
        Json doc;
        std::string path;
        std::string what;
        Kind kind;  // what was found there: nothing, or a value of another JSON type
    };
    Json badLoop = goodCard();
    badLoop["media"]["isLoop"] = "yes";
    // A path stops at the value that is wrong. An empty media object fails at media.isLoop, since
    // that key is missing, but a null media fails at media itself, and null counts as missing
    // rather than as a wrong type. A document wrong at the top has the empty path.
    const std::vector<Row> rows{
        {boardOf({goodCard(), goodCard(), goodCard(), badLoop}), "free[3].media.isLoop", "expected true or false, found a string", Kind::wrongType},
        {boardOf({Json{{"media", Json::object()}}}), "free[0].media.isLoop", "missing", Kind::missing},
        {boardOf({Json{{"media", nullptr}}}), "free[0].media", "null where a value is required", Kind::missing},
        {boardOf({goodCard(), 5}), "free[1]", "expected an object, found a whole number", Kind::wrongType},
        {boardOf({Json{{"media", {{"isLoop", true}, {"time", "soon"}}}}}), "free[0].media.time", "expected a number, found a string", Kind::wrongType},
        {Json{{"free", Json::object()}}, "free", "expected an array, found an object", Kind::wrongType},
        {Json::array(), "", "expected an object, found an array", Kind::wrongType},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.doc.dump());
        const auto r = JsonKit::read<Board>(row.doc);
        // ASSERT leaves the test at once, so problem() is not asked of a result that succeeded.
        ASSERT_FALSE(r);
        EXPECT_EQ(r.problem().path, row.path);
        EXPECT_EQ(r.problem().what, row.what);
        EXPECT_EQ(r.problem().kind, row.kind);
    }
    // The extra parentheses keep the macro from splitting the braces at their comma.
    EXPECT_EQ((JsonKit::Problem{"free[3].media.isLoop", "missing"}.text()), "free[3].media.isLoop: missing");

    const auto ok = JsonKit::read<Board>(boardOf({goodCard(), Json{{"media", {{"isLoop", true}, {"time", nullptr}}}}}));
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->free[1].media.isLoop);
    EXPECT_FALSE(ok->free[1].media.time);  // null reads as absent
}

// JSON has one number type: a number with a fraction is a number refused,
// as another version might write one, while text or true is no number at all.
TEST(JsonKit, WholeNumbersAreJsonIntegersWithin64Bits) {
    using Kind = JsonKit::Problem::Kind;
    struct Row {
        std::string text;
        std::optional<std::int64_t> value;
        Kind kind = Kind::refused;  // without a value
    };
    // Both ends of the range read, and 2^63, one past the top, is refused although an unsigned
    // 64-bit number could hold it. What counts is how the number is written, not its value: 1e2
    // equals 100 but is refused for its exponent, as 1.0 is for its point.
    const std::vector<Row> rows{
        {"7", 7},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"9223372036854775808", std::nullopt},   // 2^63
        {"18446744073709551616", std::nullopt},  // 2^64, read as a fraction
        {"1.0", std::nullopt},
        {"3.0", std::nullopt},
        {"3.5", std::nullopt},
        {"1e2", std::nullopt},
        {"\"1\"", std::nullopt, Kind::wrongType},
        {"true", std::nullopt, Kind::wrongType},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const auto r = readValue<std::int64_t>(row.text);
        // toOptional is empty on failure, so one comparison catches a wrong value, an unexpected
        // refusal and an unexpected success.
        EXPECT_EQ(r.toOptional(), row.value);
        // Only a refused row has a problem to ask about.
        if (!row.value) {
            EXPECT_EQ(r.problem().kind, row.kind);
        }
    }
}

// A double also takes a whole number, so 7 reads as 7.0, but nothing is converted between JSON
// types: 0 is not false, and quoted text is neither a number nor a Boolean.
TEST(JsonKit, NumbersDatesAndStringsReadOnlyTheirOwnJsonType) {
    EXPECT_EQ(readValue<double>("7").toOptional(), 7.0);
    // 2^64 is too large for any 64-bit integer, but as a power of two it is exact in a double, so
    // equality can be asked for.
    EXPECT_EQ(readValue<double>("18446744073709551616").toOptional(), 18446744073709551616.0);
    EXPECT_EQ(readValue<double>("-1e308").toOptional(), -1e308);
    EXPECT_FALSE(readValue<double>("1e400"));  // beyond a double: refused, not infinity
    EXPECT_FALSE(readValue<double>("\"1.5\""));
    EXPECT_FALSE(readValue<double>("null"));
    // NaN has no JSON text, so it is built in memory. It is still of the number type, which makes
    // it refused and not a wrong type.
    EXPECT_EQ(JsonKit::read<double>(Json(std::nan(""))).problem().what, "a number out of range");
    EXPECT_EQ(JsonKit::read<double>(Json(std::nan(""))).problem().kind, JsonKit::Problem::Kind::refused);

    const auto d = readValue<Date>("-3.25");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->sinceReference, -3.25);
    // The plain number form counts seconds from the start of 2001, which is 978307200 in Unix
    // time, so 978307201.5 is written as 1.5.
    EXPECT_EQ(JsonKit::date(Date::fromUnix(978307201.5)), Json(1.5));
    EXPECT_FALSE(readValue<Date>("\"2001-01-01\""));

    EXPECT_EQ(readValue<QString>("\"caf\\u00e9 \xF0\x9F\x8E\xAC\"").toOptional(), QString::fromUtf8("caf\u00e9 \U0001F3AC"));
    EXPECT_FALSE(readValue<QString>("5"));
    EXPECT_FALSE(readValue<bool>("0"));
    EXPECT_FALSE(readValue<bool>("\"true\""));
}

TEST(JsonKit, UuidsReadInEitherCaseAndAreWrittenInUpperCase) {
    // QUuid itself takes the braces, but the JSON reader refuses them below, so handing the text
    // straight to QUuid would not be enough.
    const QUuid id("{6f1c2e7a-0b4d-4c1e-9a3b-5d2f8e7c6a10}");
    struct Row {
        std::string text;
        bool reads;
    };
    // Each refused row breaks the form in one way: braces, no hyphens, a leading space, a digit
    // short, a letter past f, a plus for a hyphen, or nothing at all.
    const std::vector<Row> rows{
        {"6F1C2E7A-0B4D-4C1E-9A3B-5D2F8E7C6A10", true},
        {"6f1c2e7a-0b4d-4c1e-9a3b-5d2f8e7c6a10", true},
        {"6f1C2e7A-0b4D-4c1E-9a3B-5d2F8e7C6a10", true},
        {"{6f1c2e7a-0b4d-4c1e-9a3b-5d2f8e7c6a10}", false},
        {"6f1c2e7a0b4d4c1e9a3b5d2f8e7c6a10", false},
        {" 6f1c2e7a-0b4d-4c1e-9a3b-5d2f8e7c6a10", false},
        {"6f1c2e7a-0b4d-4c1e-9a3b-5d2f8e7c6a1", false},
        {"6f1c2e7a-0b4d-4c1e-9a3b-5d2f8e7c6a1g", false},
        {"6f1c2e7a-0b4d+4c1e-9a3b-5d2f8e7c6a10", false},
        {"", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const auto r = JsonKit::read<QUuid>(Json(row.text));
        // The message is built only when the assertion fails, which can also happen because a row
        // read that should not have. The condition then avoids asking a successful result for its
        // problem.
        ASSERT_EQ(bool(r), row.reads) << (r ? "" : r.problem().what);
        if (r) {
            EXPECT_EQ(*r, id);
        }
    }
    EXPECT_FALSE(JsonKit::read<QUuid>(Json(7)));
    EXPECT_EQ(JsonKit::uuid(id), Json("6F1C2E7A-0B4D-4C1E-9A3B-5D2F8E7C6A10"));
}

// Matching is exact: case and a trailing space count, and the number behind an enumerator is no
// substitute, so 0 does not read as dots.
TEST(JsonKit, EnumerationsReadOnlyTheirExactRawStrings) {
    enum class Grid { dots, lines };
    constexpr JsonKit::NameTable<Grid, 2> names{{{Grid::dots, "dots"}, {Grid::lines, "lines"}}};
    // The inner lambda does the reading with the name table, and read turns its failure into a
    // result whose problem can be looked at.
    auto readGrid = [&](const Json& j) { return JsonKit::read<Grid>(j, [&](const Json& v) { return JsonKit::readEnum(v, names); }); };
    EXPECT_EQ(readGrid(Json("lines")).toOptional(), Grid::lines);
    EXPECT_EQ(readGrid(Json("Lines")).problem().what, "\"Lines\" is not one of the known names");
    EXPECT_FALSE(readGrid(Json("dots ")));
    EXPECT_FALSE(readGrid(Json(0)));
    EXPECT_EQ(JsonKit::enumValue(names, Grid::dots), Json("dots"));
}

TEST(JsonKit, ParseRefusesWhatIsNotJsonAndNestingPastTheLimit) {
    // Opens and closes `depth` arrays, so 3 gives [[[]]].
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // The limit itself still parses, and one level more does not.
    EXPECT_TRUE(JsonKit::parse(nested(JsonKit::kNestingLimit)));
    const auto deep = JsonKit::parse(nested(JsonKit::kNestingLimit + 1));
    ASSERT_FALSE(deep);
    EXPECT_EQ(deep.problem().what, "nested deeper than 256 levels");
    EXPECT_FALSE(JsonKit::parse(nested(100000)));
    // The object and the array around the 300 brackets count too, which makes 302 levels.
    EXPECT_FALSE(JsonKit::parse("{\"a\":[" + nested(300) + "]}"));

    for (const std::string text : {"", "{", "{\"a\":1,}", "[1 2]", "{} {}", "nul", "\"\xC3\x28\"", "\"\\ud800\"",
                                   "\"\xED\xA0\x80\"", "{\"\xFF\":1}", "1e400", "NaN", "'a'"}) {
        SCOPED_TRACE(text);
        const auto r = JsonKit::parse(text);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.problem().path, "");
    }
    const auto dup = JsonKit::parse(R"({"a":1,"a":"two"})");
    ASSERT_TRUE(dup);
    EXPECT_EQ((*dup)["a"], Json("two"));  // the last of repeated keys is the one read
}

TEST(JsonKit, DumpSortsKeysAtEveryDepthAndRefusesNumbersThatAreNotFinite) {
    // Zeta stands before alpha, b before a and y before x, so there is an order to undo at three
    // depths, the last of them inside an array.
    Json doc = {{"zeta", 1}, {"alpha", {{"b", 2}, {"a", Json::array({Json{{"y", 0.5}, {"x", true}}})}}}};
    EXPECT_EQ(*JsonKit::dump(doc), R"({"alpha":{"a":[{"x":true,"y":0.5}],"b":2},"zeta":1})");
    EXPECT_EQ(*JsonKit::dump(Json{{"b", 1}, {"a", 2}}, JsonKit::Layout::indented), "{\n  \"a\": 2,\n  \"b\": 1\n}");

    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        // Spoils a copy, so doc stays finite for the next round.
        Json withBad = doc;
        withBad["alpha"]["a"][0]["y"] = bad;
        const auto r = JsonKit::dump(withBad);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.problem().path, "alpha.a[0].y");
        EXPECT_FALSE(JsonKit::dump(Json::array({1, bad})));
        // With an array at the top, the path begins with the index and has no dot before it.
        EXPECT_EQ(JsonKit::dump(Json::array({1, bad})).problem().path, "[1]");
    }

    // A string that is not UTF-8 (only possible in memory) is written with
    // replacement characters instead of throwing.
    const auto spoiled = JsonKit::dump(Json("a\xFF"));
    ASSERT_TRUE(spoiled);
    // A raw FF byte in the output would be refused here, so parsing it again shows that the byte
    // was replaced.
    EXPECT_TRUE(JsonKit::parse(*spoiled));
}

TEST(JsonKit, NumbersWrittenAsTextMatchTheCLocalesFixedForm) {
    // The %.4f of the C locale, for exact halves, negative zero and the extremes.
    std::setlocale(LC_NUMERIC, "C");
    // 0.03125 is exact in binary and lies halfway between 0.0312 and 0.0313, so it shows which way
    // a tie goes.
    for (double v : {0.0, -0.0, 0.5, 0.03125, 0.00005, 0.99995, 1.0 / 3, -2.675, 1e21, 1.7976931348623157e308,
                     std::nan(""), std::numeric_limits<double>::infinity()}) {
        // The largest double has 309 digits before the point. With the point, four decimals and
        // the terminator that makes 315 characters.
        char expected[400];
        std::snprintf(expected, sizeof expected, "%.4f", v);
        // Comparing texts instead of numbers lets NaN be checked and tells -0.0000 from 0.0000.
        EXPECT_EQ(NumberText::fixed(v, 4), QString::fromLatin1(expected)) << v;
    }
    // A tie goes to the even neighbour, so 2.5 gives 2 and not 3.
    EXPECT_EQ(NumberText::fixed(2.5, 0), "2");
    // The second argument is a minimum width: 0x0a is padded to two digits, while 0xabc keeps its
    // three.
    EXPECT_EQ(NumberText::upperHex(0x0a, 2), "0A");
    EXPECT_EQ(NumberText::upperHex(0xabc, 2), "ABC");
}

TEST(JsonKit, InternetDatesAreStrictWholeSecondsWithAZone) {
    // 2026-03-14T09:26:53Z is 1773480413 seconds after 1970.
    const Date pi = Date::fromUnix(1773480413);
    struct Row {
        std::string text;
        std::optional<double> unix;  // nothing: refused
    };
    // An offset is subtracted to reach UTC: 11:26:53+02:00 is 09:26:53Z, and midnight at -09:30 is
    // 09:30:00Z, 187 seconds after pi, hence 1773480600. The range is judged after that step, so
    // 0001-01-01T00:00:00+00:01 falls into the year before and is refused.
    const std::vector<Row> rows{
        {"2026-03-14T09:26:53Z", 1773480413},
        {"2026-03-14T11:26:53+02:00", 1773480413},
        {"2026-03-14T00:00:00-09:30", 1773480600},
        {"2001-01-01T00:00:00Z", 978307200},
        {"1970-01-01T00:00:00Z", 0},
        {"0001-01-01T00:00:00Z", -62135596800},
        {"9999-12-31T23:59:59Z", 253402300799},
        {"2024-02-29T12:00:00Z", 1709208000},
        {"2026-03-14T09:26:53.5Z", std::nullopt},  // a fraction
        {"2026-03-14T09:26:53.000Z", std::nullopt},
        {"2026-03-14T09:26:53", std::nullopt},  // no zone
        {"2026-03-14 09:26:53Z", std::nullopt},
        {"2026-03-14t09:26:53z", std::nullopt},
        {"2026-03-14T09:26:53+0200", std::nullopt},
        {"2026-03-14T09:26:53+24:00", std::nullopt},
        {"2025-02-29T00:00:00Z", std::nullopt},  // not a leap year
        {"2026-13-01T00:00:00Z", std::nullopt},
        {"2026-04-31T00:00:00Z", std::nullopt},
        {"2026-03-14T24:00:00Z", std::nullopt},
        {"2026-03-14T23:59:60Z", std::nullopt},
        {"0000-01-01T00:00:00Z", std::nullopt},
        {"0001-01-01T00:00:00+00:01", std::nullopt},  // before the year 1
        {"+2026-03-14T09:26:53Z", std::nullopt},
        {"2026-3-14T09:26:53Z", std::nullopt},
        {"", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const auto d = JsonKit::dateFromInternetText(row.text);
        // Once this holds, a date in d means that row.unix has a number to compare it with.
        ASSERT_EQ(d.has_value(), row.unix.has_value());
        if (d) {
            EXPECT_EQ(d->unixSeconds(), *row.unix);
        }
        // Takes the same text through the JSON reader, which must agree with the direct call. The
        // lambda selects the text form, because read<Date> alone expects a number.
        const auto viaJson = JsonKit::read<Date>(Json(row.text), [](const Json& v) {
            return JsonKit::readDate(v, JsonKit::DateForm::internet);
        });
        EXPECT_EQ(viaJson.ok(), row.unix.has_value());
    }
    // The text form takes no number, not even a plausible Unix time.
    EXPECT_FALSE(JsonKit::read<Date>(Json(1773480413), [](const Json& v) {
        return JsonKit::readDate(v, JsonKit::DateForm::internet);
    }));

    EXPECT_EQ(JsonKit::date(pi, JsonKit::DateForm::internet), Json("2026-03-14T09:26:53Z"));
    // The fraction is dropped, not rounded: 53.999 seconds is written as 53.
    EXPECT_EQ(JsonKit::date(pi.addingSeconds(0.999), JsonKit::DateForm::internet), Json("2026-03-14T09:26:53Z"));
    // Dropping the fraction goes to the earlier second before 1970 as well. Cutting -0.5 toward
    // zero would give 1970-01-01T00:00:00Z instead.
    EXPECT_EQ(JsonKit::internetText(Date::fromUnix(-0.5)), "1969-12-31T23:59:59Z");
    EXPECT_EQ(JsonKit::internetText(Date::fromUnix(-62135596800)), "0001-01-01T00:00:00Z");
    EXPECT_EQ(JsonKit::date(pi, JsonKit::DateForm::reference), Json(pi.sinceReference));

    // A date with no text form stops the document from being written at all.
    for (double far : {-62135596801.0, 253402300800.0, 1e300, std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(JsonKit::internetText(Date::fromUnix(far))) << far;
        // JsonKit::date returns a Json and not a result, so the failure only surfaces when dump
        // reaches that value and names its path.
        const auto r = JsonKit::dump(Json{{"at", JsonKit::date(Date::fromUnix(far), JsonKit::DateForm::internet)}});
        ASSERT_FALSE(r) << far;
        EXPECT_EQ(r.problem().path, "at");
    }
}

// Damaged texts through the text reader, each with the problem it must give.
// The big ones are there for the parser's cost: 100,000 objects in one array
// or one object read in well under a second even under the sanitizers, where
// a parser that rescans a parent at each of its children takes minutes.
TEST(JsonKit, DamagedTextsFailWithTheirExactProblem) {
    // The count includes `last`: objects(3, "[]") gives [{},{},[]].
    auto objects = [](int count, const std::string& last) {
        std::string text = "[";
        for (int i = 0; i < count - 1; ++i) text += "{},";
        return text + last + "]";
    };
    const std::string many = objects(100000, "{}");
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    struct Row {
        std::string name;
        std::string text;
        std::string problem;  // as the user would read it
    };
    // Half of the 300,001 characters of `many` is 150,000, which ends just after a whole {} with
    // the array still open. In "depth past the limit" the object around the brackets is the one
    // level too many.
    const std::vector<Row> rows{
        {"truncated", many.substr(0, many.size() / 2), "not valid JSON"},
        {"truncated inside a string", R"({"free":[{"media":{"isLo)", "not valid JSON"},
        {"wrong type at a key", R"({"free":[{"media":{"isLoop":false}},{"media":[]}]})",
         "free[1].media: expected an object, found an array"},
        {"wrong type at the top", "[]", "expected an object, found an array"},
        {"depth past the limit", R"({"free":)" + nested(JsonKit::kNestingLimit) + "}", "nested deeper than 256 levels"},
        {"depth far past the limit", nested(1000000), "nested deeper than 256 levels"},
        {"100,000 objects in one array", R"({"free":)" + many + "}", "free[0].media: missing"},
        {"invalid UTF-8 in a string", R"({"free":[{"media":{"isLoop":false,"time":"\xC3\x28"}}]})", "not valid JSON"},
        {"invalid UTF-8 in a key", "{\"free\":[],\"\xFF\":1}", "not valid JSON"},
        {"a lone surrogate", R"({"free":[{"media":{"isLoop":false,"time":"\ud800"}}]})", "not valid JSON"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // readText parses and reads in one call, so the parser's problems and the reader's arrive
        // in the same form. One without a path is shown without a colon.
        const auto r = JsonKit::readText<Board>(row.text);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.problem().text().toStdString(), row.problem);
    }

    // 100,000 objects read whole, and the last of them spoiled.
    struct Empty {
        // Keeps nothing of the object, so expectObject is the only check here and the one that
        // refuses the [] at the end of the second list.
        static Empty fromJson(const Json& j) {
            JsonKit::expectObject(j);
            return {};
        }
    };
    EXPECT_EQ(JsonKit::readText<std::vector<Empty>>(many)->size(), 100000u);
    EXPECT_EQ(JsonKit::readText<std::vector<Empty>>(objects(100000, "[]")).problem().text(),
              "[99999]: expected an object, found an array");

    // 100,000 keys in one object, the last of them repeated with another value.
    std::string keys = "{";
    // The loop already writes k99999 with an empty object, and the line after it writes the key
    // again. That makes 100,001 entries but 100,000 distinct keys, so the size below shows that
    // the repeat replaced the first value.
    for (int i = 0; i < 100000; ++i) keys += "\"k" + std::to_string(i) + "\":{},";
    keys += "\"k99999\":{\"last\":true}}";
    const auto wide = JsonKit::parse(keys);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->size(), 100000u);
    EXPECT_EQ((*wide)["k99999"], (Json{{"last", true}}));
}
