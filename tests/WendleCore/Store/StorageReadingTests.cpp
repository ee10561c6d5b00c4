#include "StoreFixture.h"

#include <functional>
#include <string>
#include <vector>

using namespace wendle;
using namespace StoreFiles;
using LoadProblem = Storage::LoadProblem;

// Damaged boards.json files, each with what the load makes of it: the file set
// aside, or the entries that do not read kept beside the good board (damaged
// when a value every version writes is missing or of another JSON type, else
// another version's). The big one is there for the reading's cost: 100,000
// objects load in well under a second, also under the sanitizers.
TEST_F(StoreTest, DamagedBoardFilesLoadWithTheirProblem) {
    const std::string good = *JsonKit::dump(board(1).toJson());
    std::string objects;
    for (int i = 0; i < 100000; ++i) objects += i ? ",{}" : "{}";
    JsonKit::Json wrongType = board(2).toJson();
    wrongType["free"] = JsonKit::Json::object();
    JsonKit::Json newerName = board(3).toJson();
    newerName["layout"] = "hologram";
    JsonKit::Json cardWithoutFields = board(4).toJson();
    cardWithoutFields["free"] = JsonKit::Json::array({JsonKit::Json::object()});
    struct Row {
        const char* name;
        std::string text;
        std::optional<LoadProblem> problem;  // fileSetAside: its name is checked apart
        std::size_t boards;
    };
    const std::vector<Row> rows{
        {"truncated", "[" + good.substr(0, good.size() - 10), LoadProblem::fileSetAside({}, false), 0},
        {"wrong type at a key", "[" + good + "," + *JsonKit::dump(wrongType) + "]", LoadProblem::boardsKept(1, 1), 1},
        {"a name this version does not know", "[" + good + "," + *JsonKit::dump(newerName) + "]",
         LoadProblem::boardsKept(1), 1},
        {"a card missing its values", "[" + good + "," + *JsonKit::dump(cardWithoutFields) + "]",
         LoadProblem::boardsKept(1, 1), 1},
        {"no object", "[" + good + ",7,null]", LoadProblem::boardsKept(2, 2), 1},
        {"depth past the limit", "[" + good + "," + std::string(300, '[') + std::string(300, ']') + "]",
         LoadProblem::fileSetAside({}, false), 0},
        {"100,000 objects in a board", "[" + good + R"(,{"free":[)" + objects + "]}]", LoadProblem::boardsKept(1, 1), 1},
        {"invalid UTF-8", "[" + good + ",\"\xF0\x9F\x8E\"]", LoadProblem::fileSetAside({}, false), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(QDir(rootPath).removeRecursively() && QDir().mkdir(rootPath));
        write(at("boards.json"), QByteArray::fromStdString(row.text));
        auto store = open();
        const std::vector<Board> loaded = store->loadBoards();
        ASSERT_EQ(loaded.size(), row.boards);
        if (!loaded.empty()) {
            EXPECT_EQ(loaded[0], board(1));
        }
        auto problem = store->loadProblem();
        ASSERT_TRUE(problem);
        if (problem->kind == LoadProblem::Kind::fileSetAside) {
            EXPECT_EQ(read(at(problem->name)), QByteArray::fromStdString(row.text));
            problem->name.clear();
        }
        EXPECT_EQ(problem, row.problem);
    }
}
