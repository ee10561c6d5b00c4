#pragma once
#include "../Store/StoreFixture.h"

#include "WendleCore/Board/Board.h"

#include <QByteArray>
#include <ostream>
#include <QUuid>
#include <vector>

namespace wendle {
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << (r.isNull() ? ", null)" : ")");
}
}  // namespace wendle

// Boards as the planning area reads them: written by the store to
// boards.json and loaded back.
class StoredBoardTest : public StoreTest {
protected:
    wendle::Board stored(const wendle::Board& board);
    std::vector<wendle::Board> stored(const std::vector<wendle::Board>& boards);
    // boards.json written as these bytes, then loaded.
    std::vector<wendle::Board> loadedFrom(const QByteArray& json);
};

namespace BoardParts {

QUuid uid(int n);
// An empty board of the layout, fixed id and dates.
wendle::Board board(int n, wendle::LayoutKind layout = wendle::LayoutKind::blank);
wendle::BoardSection section(int n, wendle::SectionKind kind, wendle::TextMap text = {});
wendle::MediaItem picture(int n, double aspect, std::optional<double> time = std::nullopt);
wendle::HeroVideo video(const QString& path, double aspect);
wendle::FreeCard card(int n, wendle::FreeKind kind, double x, double y, double width = 200);

}  // namespace BoardParts
