/*
 * Checks the package that carries a project to another computer, and the copying of a received
 * project under new ids. The package tests write JSON, change one thing and decode it against an
 * expected project id, or write and read back a whole package. The copy tests pass boards to
 * Handoff::asCopy and compare the result by position with what went in, looking at ids, parents,
 * links, titles and dates. Small builders supply boards whose ids and dates follow from a number.
 */
#include "WendleCore/Handoff/Handoff.h"
#include "WendleCore/Handoff/HandoffPackage.h"

#include "../Board/BoardSample.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <gtest/gtest.h>
#include <set>

using namespace wendle;

namespace {

// The date also follows from n, so board 2 is edited at 700000002 and a test can tell a kept date
// from a replaced one.
Board handoffBoard(int n, std::optional<int> parent, QString title = QStringLiteral("Board")) {
    Board b;
    b.id = BoardSample::id(n);
    b.title = std::move(title);
    b.edited = Date::fromReference(700'000'000 + n);
    if (parent) b.parent = BoardSample::id(*parent);
    return b;
}

// A package as the other computer writes it, with `change` made to its JSON.
std::string packageText(const std::function<void(JsonKit::Json&)>& change) {
    Board b = handoffBoard(1, std::nullopt, QStringLiteral("Spring campaign"));
    b.edited = Date::fromReference(790000000.5);
    const HandoffPackage package(
        b.id, {b},
        {HandoffFile{HandoffFile::Kind::picture, QStringLiteral("5B1F7C0E-31D4-4E2A-9C55-3B2E2D7A1F00.jpg"),
                     std::nullopt, 10, {"ab"}},
         HandoffFile{HandoffFile::Kind::video, QStringLiteral("/home/ann/clip.mov"), QStringLiteral("/data/videos/1.mov"),
                     20, {"cd", "ef"}}});
    // The change is made to the JSON tree and not to the package, since the rows need forms the
    // type cannot hold, such as a size written as text or a missing key.
    JsonKit::Json j = package.toJson();
    change(j);
    return j.dump();
}

}  // namespace

TEST(HandoffPackageJson, ReadsOnlyWholePackagesOfTheRightForm) {
    using Json = JsonKit::Json;
    // Each row makes one change to a package that otherwise reads. In the last row the first size
    // becomes the 64-bit maximum less 5; with the second file's 20 the sum would pass the maximum
    // by 15, so the package is refused although each size fits on its own.
    const struct {
        const char* what;
        std::function<void(Json&)> change;
        bool readable;
    } cases[] = {
        {"as written", [](Json&) {}, true},
        {"a copy of null", [](Json& j) { j["files"][1]["copy"] = nullptr; }, true},
        {"a key it does not name", [](Json& j) { j["sender"] = "other"; }, true},
        {"no version", [](Json& j) { j.erase("version"); }, false},
        {"no project", [](Json& j) { j.erase("project"); }, false},
        {"no boards", [](Json& j) { j.erase("boards"); }, false},
        {"no files", [](Json& j) { j.erase("files"); }, false},
        {"a version as text", [](Json& j) { j["version"] = "1"; }, false},
        {"version 2", [](Json& j) { j["version"] = 2; }, false},
        {"another project", [](Json& j) { j["project"] = "00000000-0000-4000-8000-000000000002"; }, false},
        {"boards not a list", [](Json& j) { j["boards"] = Json::object(); }, false},
        {"a file of kind document", [](Json& j) { j["files"][0]["kind"] = "document"; }, false},
        {"a file without a kind", [](Json& j) { j["files"][0].erase("kind"); }, false},
        {"a file without a name", [](Json& j) { j["files"][0].erase("name"); }, false},
        {"a file without a size", [](Json& j) { j["files"][0].erase("size"); }, false},
        {"a file without parts", [](Json& j) { j["files"][0].erase("parts"); }, false},
        {"a size as text", [](Json& j) { j["files"][0]["size"] = "10"; }, false},
        {"a negative size", [](Json& j) { j["files"][0]["size"] = -10; }, false},
        {"sizes adding up past a size",
         [](Json& j) { j["files"][0]["size"] = std::numeric_limits<std::int64_t>::max() - 5; }, false},
    };
    // This is the id packageText gives its board. The row "another project" writes the id ending
    // in 2 instead, so that package is refused for not being the project asked for.
    const QUuid project = BoardSample::id(1);
    for (const auto& c : cases) {
        const std::string text = packageText(c.change);
        const auto read = HandoffPackage::decode(QByteArrayView(text.data(), qsizetype(text.size())), project);
        EXPECT_EQ(read.ok(), c.readable) << c.what << (read.ok() ? std::string() : " " + read.problem().text().toStdString());
        // EXPECT_EQ does not end the test, so a row that failed to read has to be skipped here
        // before its value is used.
        if (!read.ok() || !c.readable) continue;
        EXPECT_EQ(read->boards.size(), 1u);
        EXPECT_EQ(read->boards[0].title, QStringLiteral("Spring campaign"));
        EXPECT_EQ(read->boards[0].edited, Date::fromReference(790000000.5));
        // The first file is written without a copy, and the absent key reads as no value.
        EXPECT_EQ(read->files[0].copy, std::nullopt);
        // A null copy reads the same as an absent one. Making one side a std::string compares the
        // words; two plain char pointers would compare addresses.
        EXPECT_EQ(read->files[1].copy, c.what == std::string("a copy of null") ? std::nullopt
                                                                                 : std::optional<QString>("/data/videos/1.mov"));
        // The sizes of both files together: 10 + 20.
        EXPECT_EQ(read->bytes(), 30);
    }
}

TEST(HandoffPackageJson, WritesVersionOneAndLeavesAnAbsentCopyOut) {
    Board b = BoardSample::full();
    const HandoffPackage package(b.id, {b},
                                 {HandoffFile{HandoffFile::Kind::picture, QStringLiteral("a.jpg"), std::nullopt, 5, {"x"}},
                                  HandoffFile{HandoffFile::Kind::video, QStringLiteral("/v/clip.mov"),
                                              QStringLiteral("/store/videos/c.mov"), 7, {"y", "z"}}});
    EXPECT_EQ(package.version, 1);
    EXPECT_EQ(package.bytes(), 12);
    // Without files the sum is 0, and a package can be built without boards too; only reading is
    // strict.
    EXPECT_EQ(HandoffPackage(b.id, {}, {}).bytes(), 0);
    const auto text = package.encode();
    ASSERT_TRUE(text.ok());
    const JsonKit::Json j = JsonKit::Json::parse(text->toStdString());
    EXPECT_EQ(j["version"], 1);
    EXPECT_EQ(j["files"][0].contains("copy"), false);
    EXPECT_EQ(j["files"][1]["kind"], "video");
    // The sample board is away, so this reaches a date nested inside a board and holds it to being
    // a number, not text.
    EXPECT_TRUE(j["boards"][0]["away"]["sentAt"].is_number());
    const auto back = HandoffPackage::decode(*text, b.id);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, package);
}

TEST(HandoffCopies, ACopyTakesFreshIdsAndKeepsTheFamilyTogether) {
    const Date now = Date::fromReference(800'000'000);
    Board project = BoardSample::full();  // shared with a client, on the phones and away
    project.id = BoardSample::id(1);
    // Without a parent the project is the top of its family, as the copy is expected to be.
    project.parent.reset();
    project.title = QStringLiteral("Spring campaign");
    project.edited = Date::fromReference(1);
    // Two cards that link to boards: the first to board 2, which is in the set, the second to
    // board 9, which is not. Only the first link may change.
    project.free = {FreeCard(BoardSample::id(50), FreeKind::board, 0, 0, std::nullopt, {}, {}, {}, {}, std::nullopt,
                             std::nullopt, std::nullopt, std::nullopt, BoardSample::id(2)),
                    FreeCard(BoardSample::id(51), FreeKind::board, 0, 0, std::nullopt, {}, {}, {}, {}, std::nullopt,
                             std::nullopt, std::nullopt, std::nullopt, BoardSample::id(9))};
    // Boards 2 and 3 hang under the project. Board 4 names parent 9, which is not in the list, so
    // that parent has no new id to be changed to.
    const std::vector<Board> boards{project, handoffBoard(2, 1, QStringLiteral("Shoot")), handoffBoard(3, 1),
                                    handoffBoard(4, 9, QStringLiteral("Outside"))};

    const Handoff::Copied copy = Handoff::asCopy(boards, project.id, now);
    ASSERT_EQ(copy.boards.size(), 4u);
    std::set<QUuid> ids;
    // Copies come back in the order the boards were given, which lets index i pair each copy with
    // its source.
    for (std::size_t i = 0; i < boards.size(); ++i) {
        ids.insert(copy.boards[i].id);
        EXPECT_NE(copy.boards[i].id, boards[i].id);
        // The project went in with all three records set; a copy carries none of them.
        EXPECT_FALSE(copy.boards[i].share || copy.boards[i].phone || copy.boards[i].away) << i;
    }
    // A set drops repeats, so four entries mean the four new ids all differ.
    EXPECT_EQ(ids.size(), 4u);
    const Board& top = copy.boards[0];
    EXPECT_EQ(copy.project, top.id);
    EXPECT_EQ(top.title, QStringLiteral("Spring campaign (from your other computer)"));
    // The project's own date becomes the time of copying, while the boards under it keep theirs,
    // as the last check shows for board 2.
    EXPECT_EQ(top.edited, now);
    EXPECT_EQ(top.parent, std::nullopt);
    EXPECT_EQ(top.free[0].link, copy.boards[1].id);     // relinked inside the set
    EXPECT_EQ(top.free[1].link, BoardSample::id(9));     // a board outside keeps its link
    EXPECT_EQ(top.sections, project.sections);           // other ids and media names stay
    EXPECT_EQ(copy.boards[1].parent, top.id);
    EXPECT_EQ(copy.boards[2].parent, top.id);
    EXPECT_EQ(copy.boards[3].parent, BoardSample::id(9));
    EXPECT_EQ(copy.boards[1].title, QStringLiteral("Shoot"));
    EXPECT_EQ(copy.boards[1].edited, boards[1].edited);
}

TEST(HandoffCopies, TitlesRepeatedIdsAndCallsWithoutTheProject) {
    const Date now = Date::fromReference(5);
    // An empty title is replaced by "Untitled board" before the ending is added, so the copy never
    // shows the ending alone.
    const auto untitled = Handoff::asCopy({handoffBoard(1, std::nullopt, QString())}, BoardSample::id(1), now);
    EXPECT_EQ(untitled.boards[0].title, QStringLiteral("Untitled board (from your other computer)"));

    const auto twice = Handoff::asCopy({handoffBoard(1, std::nullopt), handoffBoard(2, 1), handoffBoard(2, 1)},
                                       BoardSample::id(1), now);
    // Both entries with id 2 get the same new id: one old id maps to one new id, so a parent or
    // link naming it has a single target.
    EXPECT_EQ(twice.boards[1].id, twice.boards[2].id);

    const struct {
        const char* what;
        std::vector<Board> boards;
    } refused[] = {{"no boards", {}}, {"no project among them", {handoffBoard(2, 1), handoffBoard(3, 1)}}};
    // With no board of the project's id in the list, an empty list included, there is no top board
    // to copy, and the call throws instead of returning an empty result.
    for (const auto& c : refused)
        EXPECT_THROW(Handoff::asCopy(c.boards, BoardSample::id(1), now), Handoff::Problem) << c.what;
}
