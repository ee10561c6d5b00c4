// Copies of a board share its cards and lines; a change through one copy is
// that copy's alone, and equality and the stored form are as for plain lists.
#include "BoardSample.h"

#include "WendleCore/Board/Board.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <utility>

using namespace wendle;

namespace {

Board sharingBoard() {
    Board b = BoardSample::full();
    for (int i = 0; i < 6; ++i)
        b.free.emplace_back(BoardSample::id(700 + i), FreeKind::note, 40.0 * i, 900 - 30.0 * i, std::nullopt,
                            QStringLiteral("Note %1").arg(i));
    return b;
}

QByteArray stored(const Board& b) { return QByteArray::fromStdString(b.toJson().dump()); }

}  // namespace

// Each change made through a copy, also made on a plain vector of the same
// cards: the copy ends up as the vector, and the board it was copied from,
// its bytes and every card, stays as it was.
TEST(BoardSharing, AChangeThroughOneCopyNeverShowsInAnother) {
    using Cards = SharedList<FreeCard>;
    using Plain = std::vector<FreeCard>;
    struct Case {
        const char* what;
        std::function<void(Cards&)> shared;
        std::function<void(Plain&)> plain;
    };
    const auto both = [](const char* what, auto change) {
        return Case{what, [change](Cards& l) { change(l); }, [change](Plain& l) { change(l); }};
    };
    const FreeCard added(BoardSample::id(799), FreeKind::heading, 5, 6, std::nullopt, QStringLiteral("Added"));
    const std::vector<Case> cases{
        both("a field through an index", [](auto& l) { l[2].text = QStringLiteral("Changed"); }),
        both("through front and back", [](auto& l) { l.front().x += 1, l.back().y += 1; }),
        both("through a loop", [](auto& l) { for (FreeCard& c : l) c.z = 3; }),
        both("a card added", [&](auto& l) { l.push_back(added); }),
        both("a card put in front", [&](auto& l) { l.insert(l.begin(), added); }),
        both("a card erased", [](auto& l) { l.erase(l.begin() + 1); }),
        both("cleared", [](auto& l) { l.clear(); }),
        both("sorted by height on the board", [](auto& l) {
            std::sort(l.begin(), l.end(), [](const FreeCard& a, const FreeCard& b) { return a.y < b.y; });
        }),
        {"notes removed by a test",
         [](Cards& l) { l.removeIf([](const FreeCard& c) { return c.kind == FreeKind::note; }); },
         [](Plain& l) { std::erase_if(l, [](const FreeCard& c) { return c.kind == FreeKind::note; }); }},
        {"notes moved by a test",
         [](Cards& l) { l.editWhere([](const FreeCard& c) { return c.kind == FreeKind::note; }, [](FreeCard& c) { c.x = 7; }); },
         [](Plain& l) {
             for (FreeCard& c : l)
                 if (c.kind == FreeKind::note) c.x = 7;
         }},
        {"the first note found and changed",
         [](Cards& l) { l.firstWhere([](const FreeCard& c) { return c.kind == FreeKind::note; })->text = "F"; },
         [](Plain& l) {
             std::find_if(l.begin(), l.end(), [](const FreeCard& c) { return c.kind == FreeKind::note; })->text = "F";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Board original = sharingBoard();
        const QByteArray bytes = stored(original);
        const Board apart = Board::fromJson(original.toJson());  // shares nothing with it
        Plain expected = original.free.values();
        c.plain(expected);

        Board copy = original;
        c.shared(copy.free);
        EXPECT_EQ(copy.free.values(), expected);
        EXPECT_EQ(stored(original), bytes);
        EXPECT_EQ(original, apart);

        // And the other way round: the copy stays when the original changes.
        Board first = original;
        const Board second = first;
        c.shared(first.free);
        EXPECT_EQ(stored(second), bytes);
        EXPECT_EQ(first.free.values(), expected);
    }
}

// Copying shares every card and line; changing one card unshares that card
// only, and reading through a const board never unshares anything.
TEST(BoardSharing, OneChangedCardLeavesTheOthersShared) {
    const Board original = sharingBoard();
    Board copy = original;
    ASSERT_GE(original.free.size(), 4u);
    ASSERT_FALSE(original.lines.empty());
    const Board& reading = copy;
    for (std::size_t i = 0; i < original.free.size(); ++i) EXPECT_EQ(&reading.free[i], &original.free[i]);

    const QString before = original.free[2].text;
    copy.free[2].text = QStringLiteral("Changed");
    for (std::size_t i = 0; i < original.free.size(); ++i)
        EXPECT_EQ(&reading.free[i] == &original.free[i], i != 2) << "card " << i;
    EXPECT_EQ(&reading.lines[0], &original.lines[0]);
    EXPECT_EQ(original.free[2].text, before);
    EXPECT_EQ(reading.free[2].text, QStringLiteral("Changed"));

    // A card added to the copy leaves the cards it had shared.
    copy.free.push_back(FreeCard(BoardSample::id(800), FreeKind::note, 0, 0));
    EXPECT_EQ(&reading.free[0], &original.free[0]);
    EXPECT_EQ(reading.free.size(), original.free.size() + 1);
}

// Equality keeps its meaning: boards made apart compare by value, texts under
// canonical equivalence, and a shared card is equal without being looked at.
TEST(BoardSharing, EqualityComparesValuesWhetherSharedOrNot) {
    const Board a = sharingBoard();
    const Board apart = Board::fromJson(a.toJson());
    EXPECT_EQ(apart, a);
    EXPECT_EQ(stored(apart), stored(a));

    Board composed = a;
    Board decomposed = a;
    composed.free[0].text = QStringLiteral("Caf\u00e9");
    decomposed.free[0].text = QStringLiteral("Cafe\u0301");
    EXPECT_EQ(composed, decomposed);

    Board moved = a;
    moved.free[3].x += 0.5;
    EXPECT_NE(moved, a);
    Board lineMoved = a;
    lineMoved.lines[0].x2 += 1;
    EXPECT_NE(lineMoved, a);
    Board shorter = a;
    shorter.free.pop_back();
    EXPECT_NE(shorter, a);
}
