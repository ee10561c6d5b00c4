/*
 * Writes records to JSON and reads them back through tables that pair a key with a member, then
 * checks what is refused and with which words. Sample holds many member types in one flat record,
 * while Plan, Section, Budget and Line nest records in lists and an optional. Each nested type's
 * toJson and fromJson hand its own table to JsonRecord, so a call on the outermost list works its
 * way down through them. The tables of bad values start from a good document and spoil one value
 * per row, so a failure can be put down to that value.
 */
#include "Common/JsonRecord.h"
#include "Support/Printers.h"

#include <QStringList>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>

namespace {

struct Sample {
    QString name;
    int64_t size = 0;
    int count = 0;
    uint64_t inode = 0;
    bool done = false;
    Date when;
    std::optional<QString> note;
    std::optional<int64_t> limit;
    QStringList tags;
    std::map<QString, int> marks;
    // Compares every member, so one left out of the field table fails the round trip: count would
    // come back as 0 instead of -3.
    bool operator==(const Sample&) const = default;
};

// Marks travel as a list of "name=count" texts, to show a field's own writer and reader.
Json marksJson(const std::map<QString, int>& marks) {
    // Starts as an array so that an empty map is written as [], where a default Json would be
    // null.
    Json out = Json::array();
    for (const auto& [k, v] : marks) out.push_back((k + "=" + QString::number(v)).toStdString());
    return out;
}
// The inverse of marksJson: "a=1" is split at its first equals sign into the key a and the count
// 1. A key that comes twice keeps its last count.
std::map<QString, int> readMarks(const Json& j) {
    std::map<QString, int> out;
    for (const Json& item : j) {
        const QString text = item.get<QString>();
        const qsizetype eq = text.indexOf(u'=');
        // A field's own reader may throw the JSON library's exception. The read of the whole
        // record still ends in a ReadError, as the row for marks expects below.
        if (eq < 0) throw nlohmann::json::other_error::create(501, "a mark is name=count", &item);
        out[text.left(eq)] = text.mid(eq + 1).toInt();
    }
    return out;
}

using JsonRecord::field;
// The order of the entries is the order of keys in the written JSON, so moving one changes the
// output. Marks is the one field that brings its own writer and reader.
constexpr auto sampleFields = JsonRecord::fields(
    field("name", &Sample::name), field("size", &Sample::size), field("count", &Sample::count),
    field("inode", &Sample::inode), field("done", &Sample::done), field("when", &Sample::when),
    field("note", &Sample::note), field("limit", &Sample::limit), field("tags", &Sample::tags),
    field("marks", &Sample::marks, &marksJson, &readMarks));

Sample full() {
    // The values follow the declaration order of Sample. 2^53 + 1 is the first whole number a
    // double cannot hold, and UINT64_MAX is beyond a signed 64-bit integer, so a round trip
    // through either type would change them.
    return {"A001", int64_t(1) << 53 | 1, -3, UINT64_MAX, true, Date::fromReference(7.5), QString("n"), 9, {"x", "y"},
            {{"a", 1}, {"b", 2}}};
}

// Uses the form of write that fills a Json passed to it; the nested records below use the form
// that returns one.
Json written(const Sample& s) {
    Json j;
    JsonRecord::write(j, s, sampleFields);
    return j;
}

}  // namespace

TEST(JsonRecord, WritesKeysInFieldOrderLeavesAbsentOptionalsOutAndReadsBackExactly) {
    const Json j = written(full());
    std::vector<std::string> keys;
    // Walking the document gives the keys in the order they were written, without sorting, which
    // is what the comparison relies on.
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "size", "count", "inode", "done", "when", "note", "limit", "tags",
                                              "marks"}));
    EXPECT_EQ(j["marks"], Json::array({"a=1", "b=2"}));
    EXPECT_EQ(JsonRecord::read<Sample>(j, sampleFields), full());

    Sample bare = full();
    bare.note.reset();
    bare.limit.reset();
    const Json b = written(bare);
    EXPECT_FALSE(b.contains("note"));
    EXPECT_FALSE(b.contains("limit"));
    EXPECT_EQ(JsonRecord::read<Sample>(b, sampleFields), bare);
}

TEST(JsonRecord, OptionalKeysMayBeMissingOrNullAndUnknownKeysAreIgnored) {
    Json j = written(full());
    j.erase("note");
    j["limit"] = nullptr;
    j["later"] = "a key from a newer writer";
    // The unknown key has no expectation of its own: it is enough that this read does not throw.
    const Sample s = JsonRecord::read<Sample>(j, sampleFields);
    EXPECT_EQ(s.note, std::nullopt);
    EXPECT_EQ(s.limit, std::nullopt);
}

TEST(JsonRecord, ReadingRefusesEveryValueOfTheWrongFormInsteadOfGuessing) {
    // Some of these values are of the right JSON type and fail on range alone: 2^40 is a valid
    // whole number but does not fit the int in count, and -1 does not fit the unsigned inode.
    const struct {
        const char* what;
        const char* key;
        std::optional<Json> value;  // none: the key is removed
    } cases[] = {
        {"a required key missing", "name", std::nullopt},
        {"a required key null", "size", Json(nullptr)},
        {"text given as a number", "name", Json(5)},
        {"a whole number given as a fraction", "size", Json(1.5)},
        {"a whole number given as text", "size", Json("1")},
        {"a whole number beyond its member", "count", Json(int64_t(1) << 40)},
        {"a negative number for an unsigned member", "inode", Json(-1)},
        {"a Boolean given as a number", "done", Json(1)},
        {"a date given as text", "when", Json("2024-01-01")},
        {"an optional text of the wrong type", "note", Json(3)},
        {"an optional whole number given as a fraction", "limit", Json(2.5)},
        {"a list given as text", "tags", Json("x")},
        {"a value its own reader refuses", "marks", Json::array({"a"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row starts from a newly written document, so no earlier damage carries over.
        Json j = written(full());
        if (c.value) j[c.key] = *c.value;
        else j.erase(c.key);
        EXPECT_THROW(JsonRecord::read<Sample>(j, sampleFields), JsonKit::ReadError);
    }
    // EXPECT_THROW also accepts classes derived from the one named, so this asks for less than the
    // rows above do.
    EXPECT_THROW(JsonRecord::read<Sample>(Json::array(), sampleFields), nlohmann::json::exception);
}

namespace {

// A small nesting like the planning files': boards hold sections, a section
// may hold a budget of lines, and sections keep texts by key.
enum class Kind { notes, budget };
// Holds the exact spellings used in the JSON, so "Notes" with a capital is refused.
constexpr JsonKit::NameTable<Kind, 2> kindNames{{{Kind::notes, "notes"}, {Kind::budget, "budget"}}};

struct Line {
    std::optional<double> amount;
    // One byte wide, so 256 and -1 must be reported as out of range. A plain conversion would
    // silently turn them into 0 and 255.
    std::uint8_t tax = 0;
    bool operator==(const Line&) const = default;
    // Only declared here, because the body needs lineFields, and that table takes pointers to
    // members of the finished struct. The order is therefore struct, table, bodies, and the other
    // nested records keep it too.
    Json toJson() const;
    static Line fromJson(const Json& j);
};
constexpr auto lineFields = JsonRecord::fields(field("amount", &Line::amount), field("tax", &Line::tax));
Json Line::toJson() const { return JsonRecord::write(*this, lineFields); }
Line Line::fromJson(const Json& j) { return JsonRecord::read<Line>(j, lineFields); }

struct Budget {
    std::vector<Line> lines;
    bool operator==(const Budget&) const = default;
    Json toJson() const;
    static Budget fromJson(const Json& j);
};
constexpr auto budgetFields = JsonRecord::fields(field("lines", &Budget::lines));
Json Budget::toJson() const { return JsonRecord::write(*this, budgetFields); }
Budget Budget::fromJson(const Json& j) { return JsonRecord::read<Budget>(j, budgetFields); }

struct Section {
    QUuid id;
    Kind kind = Kind::notes;
    // Travels as an object with the map's keys as its member names, which is why a bad entry is
    // reported at a path such as text.body.
    std::map<QString, QString> text;
    std::optional<Budget> budget;
    bool operator==(const Section&) const = default;
    Json toJson() const;
    static Section fromJson(const Json& j);
};
// An enumeration needs its name table as a third argument, while the other members here are
// handled by their type.
constexpr auto sectionFields = JsonRecord::fields(field("id", &Section::id), field("kind", &Section::kind, kindNames),
                                                  field("text", &Section::text), field("budget", &Section::budget));
Json Section::toJson() const { return JsonRecord::write(*this, sectionFields); }
Section Section::fromJson(const Json& j) { return JsonRecord::read<Section>(j, sectionFields); }

struct Plan {
    QString title;
    Date created;
    std::vector<Section> sections;
    bool operator==(const Plan&) const = default;
    // The caller chooses how created is written: as a number of seconds or as internet text.
    // Reading needs the same form again, since a text read in the reference form is refused.
    Json toJson(JsonKit::DateForm form) const;
    static Plan fromJson(const Json& j, JsonKit::DateForm form);
};
constexpr auto planFields = JsonRecord::fields(field("title", &Plan::title), field("created", &Plan::created),
                                               field("sections", &Plan::sections));
Json Plan::toJson(JsonKit::DateForm form) const { return JsonRecord::write(*this, planFields, form); }
Plan Plan::fromJson(const Json& j, JsonKit::DateForm form) { return JsonRecord::read<Plan>(j, planFields, form); }

// Leaves optionals absent at two depths: the first section has no budget, and the second line of
// the other section's budget has no amount.
Plan plan() {
    const QUuid id = QUuid::fromString(QStringLiteral("6F1C2E7A-0B4D-4C1E-9A3B-5D2F8E7C6A10"));
    Section notes{id, Kind::notes, {{"body", "Wide first"}}, std::nullopt};
    Section money{id, Kind::budget, {}, Budget{{Line{12.5, 20}, Line{std::nullopt, 0}}}};
    return Plan{"Launch", Date::fromUnix(1773480413), {notes, money}};
}

}  // namespace

// Records inside records, lists and maps, with both date forms, written and read back.
TEST(JsonRecord, NestedRecordsListsAndMapsRoundTripInEitherDateForm) {
    for (const auto form : {JsonKit::DateForm::reference, JsonKit::DateForm::internet}) {
        // The plan sits in a list so that the date form has to be passed on through the list to
        // each element.
        const Json j = JsonRecord::put(std::vector<Plan>{plan()}, form);
        EXPECT_EQ(JsonRecord::get<std::vector<Plan>>(j, form), std::vector<Plan>{plan()});
    }
    const Json wire = plan().toJson(JsonKit::DateForm::internet);
    EXPECT_EQ(wire["created"], "2026-03-14T09:26:53Z");
    EXPECT_EQ(wire["sections"][0]["id"], "6F1C2E7A-0B4D-4C1E-9A3B-5D2F8E7C6A10");
    EXPECT_EQ(wire["sections"][1]["kind"], "budget");
    // The round trip would not notice a null written here, since null also reads as absent, so the
    // missing key is checked directly.
    EXPECT_FALSE(wire["sections"][0].contains("budget"));
    EXPECT_FALSE(wire["sections"][1]["budget"]["lines"][1].contains("amount"));
}

// Each bad document fails with the path of the bad value and what was wrong.
TEST(JsonRecord, AFailureNamesThePathOfTheBadValue) {
    // The pointer and the expected path name the same place in two notations: /3/sections/0/kind
    // is reported as [3].sections[0].kind. Json(1.0) is refused for tax although its value is
    // whole, because it is stored as a floating-point number.
    const struct {
        const char* path;  // the value spoiled, as a JSON pointer; empty: the key is removed
        std::optional<Json> value;
        const char* text;
    } cases[] = {
        {"/3/sections/1/budget/lines/0/amount", Json("12"),
         "[3].sections[1].budget.lines[0].amount: expected a number, found a string"},
        {"/3/sections/1/budget/lines/1/tax", Json(256), "[3].sections[1].budget.lines[1].tax: a whole number out of range"},
        {"/3/sections/1/budget/lines/1/tax", Json(-1), "[3].sections[1].budget.lines[1].tax: a whole number out of range"},
        {"/3/sections/1/budget/lines/1/tax", Json(1.0),
         "[3].sections[1].budget.lines[1].tax: a number with a fraction where a whole number is read"},
        {"/3/sections/1/budget/lines/1/tax", Json(3.5),
         "[3].sections[1].budget.lines[1].tax: a number with a fraction where a whole number is read"},
        {"/3/sections/1/budget/lines/1/tax", Json("3"),
         "[3].sections[1].budget.lines[1].tax: expected a whole number, found a string"},
        {"/3/sections/1/budget/lines/1/tax", std::nullopt, "[3].sections[1].budget.lines[1].tax: missing"},
        {"/3/sections/1/budget/lines", Json(nullptr), "[3].sections[1].budget.lines: null where a value is required"},
        {"/3/sections/1/budget", Json::array(), "[3].sections[1].budget: expected an object, found an array"},
        {"/3/sections/0/kind", Json("Notes"), "[3].sections[0].kind: \"Notes\" is not one of the known names"},
        {"/3/sections/0/text/body", Json(false), "[3].sections[0].text.body: expected a string, found true or false"},
        {"/3/sections/0/id", Json("6F1C2E7A0B4D4C1E9A3B5D2F8E7C6A10"),
         "[3].sections[0].id: \"6F1C2E7A0B4D4C1E9A3B5D2F8E7C6A10\" is not a UUID"},
        {"/3/created", Json("2026-03-14T09:26:53Z"),
         "[3].created: expected a date (seconds since 2001), found a string"},
        {"/0/sections", Json::object(), "[0].sections: expected an array, found an object"},
        {"/2", Json(7), "[2]: expected an object, found a whole number"},
    };
    // Four equal plans, so that rows aimed at index 3 have three good elements to get past, and
    // the index in the path has to be counted correctly.
    const Json good = JsonRecord::put(std::vector<Plan>(4, plan()), JsonKit::DateForm::reference);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Json j = good;
        const Json::json_pointer at(c.path);
        // The pointers name values the good document already has, so the assignment replaces one
        // and adds nothing. To remove a key, the pointer is split: for .../lines/1/tax,
        // parent_pointer() leads to the line and back() gives the key tax.
        if (c.value) j[at] = *c.value;
        else j[at.parent_pointer()].erase(at.back());
        // Caught by hand because the wording is compared as well; ADD_FAILURE is reached only when
        // the bad document was read without an exception.
        try {
            JsonRecord::get<std::vector<Plan>>(j, JsonKit::DateForm::reference);
            ADD_FAILURE() << "read";
        } catch (const JsonKit::ReadError& e) {
            // what() and problem().text() must give the same sentence, so a handler can show
            // either.
            EXPECT_EQ(std::string(e.what()), c.text);
            EXPECT_EQ(e.problem().text().toStdString(), c.text);
        }
    }
}
