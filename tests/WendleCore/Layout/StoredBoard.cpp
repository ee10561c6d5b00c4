/*
 * Sends boards through the store and back for the fixture, and builds small board parts whose ids
 * follow from a number.
 */
#include "StoredBoard.h"

using namespace wendle;

Board StoredBoardTest::stored(const Board& board) { return stored(std::vector<Board>{board}).at(0); }

std::vector<Board> StoredBoardTest::stored(const std::vector<Board>& boards) {
    open()->saveBoards(boards);
    auto back = open()->loadBoards();
    // A differing count is reported without stopping, since the function has to return a value;
    // at(0) in the one-board form then throws if nothing came back.
    EXPECT_EQ(back.size(), boards.size());
    return back;
}

std::vector<Board> StoredBoardTest::loadedFrom(const QByteArray& json) {
    StoreFiles::write(at(QStringLiteral("boards.json")), json);
    return open()->loadBoards();
}

namespace BoardParts {

// n is padded to twelve digits: uid(42) ends in 000000000042.
QUuid uid(int n) { return QUuid(QStringLiteral("{00000000-0000-4000-8000-%1}").arg(n, 12, 10, QLatin1Char('0'))); }

Board board(int n, LayoutKind layout) {
    // Boards count from 1000 and pictures from 5000, so small numbers for sections and cards do
    // not clash with them.
    Board b(uid(1000 + n), QStringLiteral("Board %1").arg(n), QStringLiteral("Client"), layout,
            Date::fromReference(790000000 + n));
    // Drops whatever the constructor put in for the layout, so a test's board holds just what the
    // test adds.
    b.sections.clear();
    b.scenes.clear();
    return b;
}

BoardSection section(int n, SectionKind kind, TextMap text) {
    return BoardSection(uid(n), kind, QStringLiteral("Section %1").arg(n), {}, std::move(text));
}

MediaItem picture(int n, double aspect, std::optional<double> time) {
    return MediaItem(uid(5000 + n), QStringLiteral("p%1.jpg").arg(n), aspect, time, false);
}

HeroVideo video(const QString& path, double aspect) {
    HeroVideo v;
    v.path = path;
    v.name = path;
    v.duration = 10;
    v.aspect = aspect;
    return v;
}

FreeCard card(int n, FreeKind kind, double x, double y, double width) { return FreeCard(uid(n), kind, x, y, width); }

}  // namespace BoardParts
