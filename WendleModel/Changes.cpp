#include "WendleModel/WendleModel.h"

#include <QHash>

// Board changes and undo. Every change of one board goes through update() or
// updateQuietly(); undo keeps whole snapshots of a scope's boards, which share
// the boards they did not see change.
namespace wendle {

std::optional<std::size_t> WendleModel::indexOf(const QUuid& id) const {
    for (std::size_t i = 0; i < boards_.size(); ++i)
        if (boards_[i]->id == id) return i;
    return std::nullopt;
}

bool WendleModel::isAway(const QUuid& id) const {
    onModelThread();
    const auto links = UndoHistory::parentLinks(boards_);
    const QUuid project = UndoHistory::rootProject(id, links.parents);
    for (const QUuid& check : {id, project}) {
        const BoardHandle b = boardHandle(check);
        if (b && b->away) return true;
    }
    return false;
}

std::optional<WendleModel::Changed> WendleModel::changedCopy(const QUuid& id, const std::function<void(Board&)>& change) const {
    const auto at = indexOf(id);
    if (!at || isAway(id)) return std::nullopt;
    Changed changed{*at, *boards_[*at]};
    change(changed.board);
    if (changed.board == *boards_[*at]) return std::nullopt;
    return changed;
}

void WendleModel::update(const QUuid& id, const std::function<void(Board&)>& change) {
    onModelThread();
    auto changed = changedCopy(id, change);
    if (!changed) return;
    recordUndo(std::optional<QUuid>(id));
    changed->board.edited = now();
    boards_[changed->index] = std::make_shared<const Board>(std::move(changed->board));
    announce(Field::boards);
    boardsChanged();
}

void WendleModel::updateQuietly(const QUuid& id, const std::function<void(Board&)>& change) {
    onModelThread();
    auto changed = changedCopy(id, change);
    if (!changed) return;
    boards_[changed->index] = std::make_shared<const Board>(std::move(changed->board));
    announce(Field::boards);
    boardsChanged();

    // The same change inside every kept snapshot; a board shared by many
    // snapshots is changed once.
    QHash<const Board*, BoardHandle> rewritten;
    auto rewrite = [&](std::map<UndoScope, std::vector<Snapshot>>& stacks) {
        for (auto& [scope, stack] : stacks)
            for (Snapshot& snapshot : stack)
                for (BoardHandle& b : snapshot) {
                    if (b->id != id) continue;
                    auto done = rewritten.constFind(b.get());
                    if (done == rewritten.constEnd()) {
                        Board kept = *b;
                        change(kept);
                        done = rewritten.insert(b.get(), std::make_shared<const Board>(std::move(kept)));
                    }
                    b = *done;
                    break;
                }
    };
    rewrite(undoStacks_);
    rewrite(redoStacks_);
}

void WendleModel::setBoards(Boards value) {
    onModelThread();
    publish(boards_, std::move(value), Field::boards);
}

void WendleModel::recordUndo(const std::optional<QUuid>& board) {
    onModelThread();
    if (!board) {
        recordUndo(currentScope(), board);
        return;
    }
    const auto links = UndoHistory::parentLinks(boards_);
    recordUndo(UndoScope::of(UndoHistory::rootProject(*board, links.parents)), board);
}

void WendleModel::recordUndo(const UndoScope& scope, const std::optional<QUuid>& board) {
    onModelThread();
    const Date at = now();
    if (lastRecord_ && board && lastRecord_->key == board && at.secondsSince(lastRecord_->at) < kTypingMerge &&
        isTyping_()) {
        lastRecord_ = LastRecord{board, at};
        return;
    }
    std::vector<Snapshot>& stack = undoStacks_[scope];
    stack.push_back(boardsIn(scope));
    if (stack.size() > kUndoLimit) stack.erase(stack.begin());
    redoStacks_.erase(scope);
    lastRecord_ = LastRecord{board, at};
}

WendleModel::UndoScope WendleModel::currentScope() const {
    onModelThread();
    if (screen_.kind != Screen::Kind::board || !boardHandle(screen_.id)) return UndoScope::home();
    const auto links = UndoHistory::parentLinks(boards_);
    return UndoScope::of(UndoHistory::rootProject(screen_.id, links.parents));
}

WendleModel::Boards WendleModel::boardsIn(const UndoScope& scope) const {
    onModelThread();
    if (scope.isHome()) return boards_;
    const auto links = UndoHistory::parentLinks(boards_);
    const std::set<QUuid> ids = UndoHistory::boardIDs(*scope.project, links.parents, links.ids);
    Boards out;
    for (const BoardHandle& b : boards_)
        if (ids.count(b->id)) out.push_back(b);
    return out;
}

bool WendleModel::scopeIsAway() const {
    onModelThread();
    const UndoScope scope = currentScope();
    if (scope.isHome()) return false;
    const BoardHandle project = boardHandle(*scope.project);
    return project && project->away;
}

bool WendleModel::canUndo() const {
    if (scopeIsAway()) return false;
    const auto stack = undoStacks_.find(currentScope());
    return stack != undoStacks_.end() && !stack->second.empty();
}

bool WendleModel::canRedo() const {
    if (scopeIsAway()) return false;
    const auto stack = redoStacks_.find(currentScope());
    return stack != redoStacks_.end() && !stack->second.empty();
}

void WendleModel::undo() { undoOrRedo(true); }
void WendleModel::redo() { undoOrRedo(false); }

void WendleModel::undoOrRedo(bool undo) {
    onModelThread();
    if (scopeIsAway()) return;
    const UndoScope scope = currentScope();
    auto& from = undo ? undoStacks_ : redoStacks_;
    auto& to = undo ? redoStacks_ : undoStacks_;
    const auto stack = from.find(scope);
    if (stack == from.end() || stack->second.empty()) return;
    const Snapshot snapshot = std::move(stack->second.back());
    stack->second.pop_back();

    const Boards previous = boards_;
    to[scope].push_back(boardsIn(scope));
    boards_ = UndoHistory::restore(snapshot, scope, previous);
    announce(Field::boards);

    lastRecord_.reset();
    setSelection(std::nullopt);
    setEditing(std::nullopt);
    boardsChanged();
    if (screen_.kind == Screen::Kind::board && !boardHandle(screen_.id)) setScreen(Screen::home());
    noteLocalTicks(previous);
}

const std::map<WendleModel::UndoScope, std::vector<WendleModel::Snapshot>>& WendleModel::undoStacks() const {
    onModelThread();
    return undoStacks_;
}

const std::map<WendleModel::UndoScope, std::vector<WendleModel::Snapshot>>& WendleModel::redoStacks() const {
    onModelThread();
    return redoStacks_;
}

const std::optional<WendleModel::LastRecord>& WendleModel::lastRecord() const {
    onModelThread();
    return lastRecord_;
}

void WendleModel::clearLastRecord() {
    onModelThread();
    lastRecord_.reset();
}

void WendleModel::setIsTyping(std::function<bool()> isTyping) {
    onModelThread();
    isTyping_ = isTyping ? std::move(isTyping) : [] { return false; };
}

}  // namespace wendle
