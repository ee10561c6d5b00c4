/*
 * Finds matches on a board and moves the view to a chosen one; each WendleModel method here starts
 * with onModelThread. search drops queries that are too short, then answers from a single
 * remembered result or replaces it through findHits. goTo turns a hit's kind into a tab, screen or
 * selection change, then moves the camera when a card, picture, line or section hit carries a
 * point.
 */
#include "WendleModel/WendleModel.h"

#include "Common/Text.h"

// Board search: the panel's flag, the search with its one-entry memo, and
// bringing a chosen hit into view.
namespace wendle {

namespace {

// Counted after trimming, so a lone letter between spaces is one character and finds nothing.
constexpr qsizetype kShortestQuery = 2;
constexpr double kSmallZoom = 0.5;
constexpr double kRaisedZoom = 0.75;

}  // namespace

QString SearchHit::id() const {
    static const char* const names[] = {"card", "picture", "section", "shot", "line", "board"};
    return QString::fromLatin1(names[int(place.kind)]) + u'(' + place.id.toString(QUuid::WithoutBraces).toUpper() +
           QStringLiteral(")|") + kind + u'|' + text;
}

bool WendleModel::searching() const {
    onModelThread();
    return searching_;
}

void WendleModel::setSearching(bool value) {
    onModelThread();
    publish(searching_, value, Field::searching);
}

std::vector<SearchHit> WendleModel::search(const QString& query, const QUuid& boardId) {
    onModelThread();
    const QString trimmed = query.trimmed();
    // Characters as the user sees them: one emoji is one, however it is written.
    if (Text::characterCount(trimmed) < kShortestQuery) return {};
    const BoardHandle board = boardHandle(boardId);
    if (!board) return {};
    // The cheap comparisons come first; boards are compared by content only when the handles
    // differ, so an unchanged copy still reuses the hits.
    if (searchMemo_ && searchMemo_->query == trimmed && searchMemo_->pictureWords == pictures_->pictureWords().size() &&
        searchMemo_->boards == boards_.size() &&
        (searchMemo_->board == board || *searchMemo_->board == *board))
        return searchMemo_->hits;
    searchMemo_ = SearchMemo{trimmed, board, pictures_->pictureWords().size(), boards_.size(), findHits(trimmed, *board)};
    return searchMemo_->hits;
}

void WendleModel::goTo(const SearchHit& hit) {
    onModelThread();
    using Kind = SearchHit::Place::Kind;
    switch (hit.place.kind) {
    case Kind::shot:
        setTab(BoardTab::shots);
        setSelection(hit.place.id);
        setSearching(false);
        return;
    case Kind::board:
        setScreen(Screen::board(hit.place.id));
        setTab(BoardTab::board);
        setSearching(false);
        return;
    case Kind::section:
        setSelection(std::nullopt);
        setMarked({});
        break;
    case Kind::card:
    case Kind::picture:
    case Kind::line:
        setMarked({});
        setSelection(hit.place.id);
        break;
    }
    // Shot and board hits have returned by now; the rest end any editing and may move the camera.
    setEditing(std::nullopt);
    if (!hit.at) return;
    setCamera(*hit.at);
    // A zoom of 0.3 becomes 0.75, while exactly 0.5 is kept.
    if (zoom() < kSmallZoom) setZoom(kRaisedZoom);
}

}  // namespace wendle
