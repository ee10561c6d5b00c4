#include "WendleModel/WendleModel.h"

#include <memory>

namespace wendle {

WendleModel::Boards WendleModel::projects() const {
    onModelThread();
    Boards out;
    for (const BoardHandle& b : boards_)
        if (!b->parent) out.push_back(b);
    return out;
}

QUuid WendleModel::createBoard(const QString& title, const QString& client, LayoutKind layout) {
    onModelThread();
    const QUuid id = QUuid::createUuid();
    addProject(std::make_shared<const Board>(id, title, client, layout, now()));
    return id;
}

void WendleModel::recordHomeUndo() { recordUndo(UndoScope::home(), std::nullopt); }

void WendleModel::addProject(BoardHandle board) {
    const QUuid id = board->id;
    // Taken before the board exists, so undo on the home screen removes it.
    recordHomeUndo();
    Boards withIt = boards_;
    withIt.insert(withIt.begin(), std::move(board));
    replaceBoards(std::move(withIt));
    boardsChanged();
    setTab(BoardTab::board);
    setScreen(Screen::board(id));
}

bool WendleModel::dropOnHome(const QList<QUrl>& urls) {
    onModelThread();
    if (!BoardDrops::acceptsDrop(urls)) {
        // An id that names no board: the drop only says why nothing was taken.
        drops().dropURLs(urls, QUuid::createUuid(), std::nullopt);
        return false;
    }
    const QUuid board = createBoard(QString(), QString(), LayoutKind::production);
    const std::optional<Tasks::Task> taken = drops().dropURLs(urls, board, std::nullopt);
    if (!taken) {
        takeBackUntouched(board);
        return false;
    }
    const std::optional<VideoJob>& video = videos().video();
    const bool movie = video && video->boardID == board;
    Tasks::afterDone(this, *taken, [this, board, movie] { homeDropEnded(board, movie); });
    return true;
}

void WendleModel::homeDropEnded(const QUuid& board, bool movie) {
    if (!movie) return takeBackUntouched(board);
    // A movie that opened is the user's to add or leave in its sheet; one
    // that could not be opened says so there, and the board goes once the
    // sheet closes on it.
    auto opened = std::make_shared<bool>(false);
    auto following = std::make_shared<QMetaObject::Connection>();
    const auto follow = [this, board, opened, following] {
        const std::optional<VideoJob>& now = videos().video();
        if (now && now->boardID == board) {
            *opened = now->info.has_value();
            return;
        }
        disconnect(*following);
        if (!*opened) takeBackUntouched(board);
    };
    *following = connect(&videos(), &BoardVideos::changed, this, follow);
    follow();
}

void WendleModel::takeBackUntouched(const QUuid& board) {
    const std::optional<std::size_t> at = indexOf(board);
    if (!at) return;
    const Board& made = *boards_[*at];
    if (made.parent || made.share || made.phone) return;
    if (const ProjectDocument* own = document(UndoScope::of(board)); own && (own->canUndo() || own->canRedo())) return;
    documentFor(UndoScope::home()).forgetMaking(board);
    Boards without = boards_;
    without.erase(without.begin() + std::ptrdiff_t(*at));
    replaceBoards(std::move(without));
    boardsChanged();
    if (screen_ == Screen::board(board)) setScreen(Screen::home());
}

}  // namespace wendle
