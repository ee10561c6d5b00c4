#include "WendleCore/Board/CardMaking.h"

#include <algorithm>

namespace wendle {

namespace CardMaking {

bool startsEditing(FreeKind kind) {
    switch (kind) {
    case FreeKind::image:
    case FreeKind::video:
    case FreeKind::swatch:
    case FreeKind::file:
        return false;
    default:
        return true;
    }
}

namespace {

void giveKindContent(Board& board, FreeCard& card, const std::optional<QString>& lastFill) {
    switch (card.kind) {
    case FreeKind::note:
        card.fill = lastFill;
        break;
    case FreeKind::image:
        if (card.media) card.width = card.media->aspect >= 1 ? 300 : 200;
        break;
    case FreeKind::column:
        card.title = QStringLiteral("Column");
        break;
    case FreeKind::board:
        card.title = QStringLiteral("New board");
        break;
    case FreeKind::list:
        card.title = QStringLiteral("To do");
        card.items = {ListItem{}};
        break;
    case FreeKind::shot: {
        Shot shot = Board::blankShot();
        shot.frame = card.media;
        const auto last = static_cast<std::int64_t>(board.scenes.empty() ? 0 : board.scenes.size() - 1);
        card.shot = ShotList::add(std::move(shot), last, board.scenes);
        card.media.reset();
        break;
    }
    default:
        break;
    }
}

}  // namespace

void make(Board& board, FreeKind kind, std::optional<Point> at, std::optional<MediaItem> media, const QUuid& id,
          Point camera, const std::optional<QString>& lastFill) {
    const auto topLevel = std::count_if(board.free.begin(), board.free.end(), [](const FreeCard& c) { return !c.parent; });
    const double offset = defaultWidth(kind) / 2;
    const Point p = at ? Point{at->x - offset, at->y - 30} : FreeLayout::spot(camera, topLevel, kind);
    FreeCard card(id, kind, std::max(p.x, 20.0), std::max(p.y, 20.0));
    card.media = std::move(media);
    giveKindContent(board, card, lastFill);
    card.z = board.nextZ();
    board.free.push_back(std::move(card));
}

void move(Board& board, const QUuid& id, Point to, const std::optional<QUuid>& intoColumn) {
    const auto at = std::find_if(board.free.begin(), board.free.end(), [&](const FreeCard& c) { return c.id == id; });
    if (at == board.free.end()) return;
    FreeCard card = *at;
    board.free.erase(at);
    if (intoColumn && *intoColumn != card.id && card.kind != FreeKind::column) {
        card.parent = intoColumn;
    } else {
        card.parent.reset();
        card.x = to.x;
        card.y = to.y;
        card.z = board.nextZ();
    }
    board.free.push_back(std::move(card));
}

QUuid addFileCard(Board& board, const QString& file, const QString& name, Point at) {
    FreeCard card(QUuid::createUuid(), FreeKind::file, std::max(at.x, 20.0), std::max(at.y, 20.0));
    card.title = name.section(u'/', -1);
    card.media = MediaItem(QUuid::createUuid(), file, 1, std::nullopt, false);
    card.z = board.nextZ();
    board.free.push_back(card);
    return card.id;
}

Point swatchRowOrigin(std::size_t count, const std::optional<FreeCard>& beside, Point centre) {
    if (beside) return Point{beside->x + beside->width + 30, beside->y};
    return Point{centre.x - double(count) * kSwatchStep * 0.5, centre.y - 80};
}

std::vector<QUuid> addSwatchRow(Board& board, const std::vector<QString>& colours, Point origin) {
    std::vector<QUuid> ids;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        FreeCard card(QUuid::createUuid(), FreeKind::swatch, origin.x + double(i) * kSwatchStep, origin.y);
        card.text = colours[i];
        card.z = board.nextZ();
        board.free.push_back(card);
        ids.push_back(card.id);
    }
    return ids;
}

}  // namespace CardMaking

namespace LineSteps {

namespace {

std::optional<QUuid> cardUnder(const Board& board, Point p, const std::optional<QUuid>& other,
                               const CardHeights& heights) {
    const std::optional<QUuid> card = FreeLayout::cardAt(p, board.free, heights);
    if (card && other && *card == *other) return std::nullopt;
    return card;
}

}  // namespace

void add(Board& board, const QUuid& id, Point from, Point to, const CardHeights& heights) {
    const std::optional<QUuid> a = FreeLayout::cardAt(from, board.free, heights);
    const std::optional<QUuid> b = cardUnder(board, to, a, heights);
    board.lines.emplace_back(id, a, b, from.x, from.y, to.x, to.y);
}

void moveEnd(Board& board, const QUuid& id, bool start, Point to, const CardHeights& heights) {
    const auto line = std::find_if(board.lines.begin(), board.lines.end(), [&](const Line& l) { return l.id == id; });
    if (line == board.lines.end()) return;
    const std::optional<QUuid> card = cardUnder(board, to, start ? line->to : line->from, heights);
    if (start) {
        line->from = card;
        line->x1 = to.x, line->y1 = to.y;
    } else {
        line->to = card;
        line->x2 = to.x, line->y2 = to.y;
    }
}

}  // namespace LineSteps
}  // namespace wendle
