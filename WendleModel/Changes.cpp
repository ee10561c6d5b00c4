#include "WendleModel/WendleModel.h"

#include "WendleModel/Clipboard/BoardClipboard.h"
#include "WendleModel/Phones/BoardPhones.h"
#include "WendleModel/Sharing/BoardSharing.h"

#include <QHash>
#include <QMetaObject>
#include <set>
#include <utility>
#include <vector>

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

WendleModel::UndoScope WendleModel::scopeOf(const QUuid& board) const {
    const auto links = UndoHistory::parentLinks(boards_);
    return UndoScope::of(UndoHistory::rootProject(board, links.parents));
}

ProjectDocument& WendleModel::documentFor(const UndoScope& scope) {
    auto& slot = documents_[scope];
    if (!slot) {
        slot = std::make_unique<ProjectDocument>(scope, kUndoLimit, this);
        connect(slot.get(), &ProjectDocument::changed, this, &WendleModel::followSaveState);
    }
    return *slot;
}

const ProjectDocument* WendleModel::document(const UndoScope& scope) const {
    onModelThread();
    const auto found = documents_.find(scope);
    return found == documents_.end() ? nullptr : found->second.get();
}

SendChain& WendleModel::sendChain(const std::optional<QUuid>& board) {
    onModelThread();
    return documentFor(board ? scopeOf(*board) : UndoScope::home()).sendChain();
}

std::vector<SendChain*> WendleModel::sendChains() {
    onModelThread();
    std::vector<SendChain*> chains;
    chains.reserve(documents_.size());
    for (const auto& [scope, document] : documents_) chains.push_back(&document->sendChain());
    return chains;
}

void WendleModel::putBoard(std::size_t index, BoardHandle board) {
    if (board->parent != boards_[index]->parent) {
        Boards changed = boards_;
        changed[index] = std::move(board);
        replaceBoards(std::move(changed));
        return;
    }
    boards_[index] = std::move(board);
    documentFor(scopeOf(boards_[index]->id)).amend();
    announce(Field::boards);
}

namespace {

// The scopes one of whose boards came, went or changed from `from` to `to`;
// the home screen's when the list of projects changed.
std::set<WendleModel::UndoScope> touchedScopes(const WendleModel::Boards& from, const WendleModel::Boards& to) {
    using UndoScope = WendleModel::UndoScope;
    std::set<UndoScope> touched;
    auto projectIDs = [](const WendleModel::Boards& boards) {
        std::vector<QUuid> ids;
        for (const auto& b : boards)
            if (!b->parent) ids.push_back(b->id);
        return ids;
    };
    auto differing = [&touched](const WendleModel::Boards& one, const WendleModel::Boards& other) {
        QHash<QUuid, const Board*> against;
        for (const auto& b : other) against.insert(b->id, b.get());
        const auto links = UndoHistory::parentLinks(one);
        for (const auto& b : one)
            if (against.value(b->id) != b.get()) touched.insert(UndoScope::of(UndoHistory::rootProject(b->id, links.parents)));
    };
    differing(from, to);
    differing(to, from);
    if (projectIDs(from) != projectIDs(to)) touched.insert(UndoScope::home());
    return touched;
}

// A board let go from below another (its board card deleted, or put back in
// the trash by an undo or redo) stands as a project from now on: the home
// screen's kept steps that never saw it keep it too, so no undo or redo there
// takes it away.
void keepLetGoOnHome(ProjectDocument& home, const WendleModel::Boards& from, const WendleModel::Boards& to) {
    QHash<QUuid, const Board*> before;
    for (const auto& b : from) before.insert(b->id, b.get());
    for (const auto& b : to)
        if (const Board* was = before.value(b->id); was && was->parent && !b->parent) home.addWhereMissing(b);
}

}  // namespace

// Every document one of whose boards came, went or changed is amended; the
// home screen's when the list of projects changed.
void WendleModel::replaceBoards(Boards value) {
    const std::set<UndoScope> touched = touchedScopes(boards_, value);
    const Boards before = std::exchange(boards_, std::move(value));
    if (const auto home = documents_.find(UndoScope::home()); home != documents_.end())
        keepLetGoOnHome(*home->second, before, boards_);
    for (const UndoScope& scope : touched) documentFor(scope).amend();
    announce(Field::boards);
}

void WendleModel::setBoardParent(const QUuid& board, const std::optional<QUuid>& parent) {
    onModelThread();
    const auto at = indexOf(board);
    if (!at || boards_[*at]->parent == parent) return;
    Board moved = *boards_[*at];
    moved.parent = parent;
    putBoard(*at, std::make_shared<const Board>(std::move(moved)));
    boardsChanged();
}

void WendleModel::update(const QUuid& id, const std::function<void(Board&)>& change) {
    onModelThread();
    auto changed = changedCopy(id, change);
    if (!changed) return;
    recordStep(scopeOf(id), id, takeCommand());
    changed->board.edited = now();
    putBoard(changed->index, std::make_shared<const Board>(std::move(changed->board)));
    boardsChanged();
}

void WendleModel::updateQuietly(const QUuid& id, const std::function<void(Board&)>& change) {
    onModelThread();
    auto changed = changedCopy(id, change);
    if (!changed) return;
    putBoard(changed->index, std::make_shared<const Board>(std::move(changed->board)));
    boardsChanged();

    // The same change inside every kept step.
    for (auto& [scope, document] : documents_)
        document->rewrite(id, [&change](const Board& kept) {
            Board copy = kept;
            change(copy);
            return std::make_shared<const Board>(std::move(copy));
        });
}

void WendleModel::updateKeptQuietly(const QUuid& id, const std::function<void(Board&)>& change) {
    onModelThread();
    if (isAway(id)) return;
    for (auto& [scope, document] : documents_)
        document->rewrite(id, [&change](const Board& kept) -> UndoHistory::Boards::value_type {
            Board copy = kept;
            change(copy);
            if (copy == kept) return nullptr;
            return std::make_shared<const Board>(std::move(copy));
        });
}

void WendleModel::updateQuietlyOrKept(const QUuid& id, const std::function<void(Board&)>& change) {
    onModelThread();
    const BoardHandle before = boardHandle(id);
    updateQuietly(id, change);
    if (boardHandle(id) == before) updateKeptQuietly(id, change);
}

void WendleModel::setBoards(Boards value) {
    onModelThread();
    replaceBoards(std::move(value));
}

void WendleModel::recordUndo(const std::optional<QUuid>& board) {
    onModelThread();
    if (!board) {
        recordUndo(currentScope(), board);
        return;
    }
    recordUndo(scopeOf(*board), board);
}

void WendleModel::recordUndo(const QUuid& board, Boards openers) {
    onModelThread();
    const UndoScope scope = scopeOf(board);
    Boards before = boardsIn(scope);
    // The step holds its own project's boards already.
    std::set<QUuid> inScope;
    for (const BoardHandle& b : before) inScope.insert(b->id);
    std::erase_if(openers, [&](const BoardHandle& b) { return inScope.count(b->id) > 0; });
    documentFor(scope).record(std::move(before), std::move(openers));
    takeCommand();
    noteRecord(scope, LastRecord{board, now(), LastRecord::Kind::command, {}});
}

void WendleModel::recordUndo(const UndoScope& scope, const std::optional<QUuid>& board) {
    onModelThread();
    recordStep(scope, board, takeCommand());
}

// A change is typing while the user types and no command cleared the record
// for it; typing folds into the step of the typing just before it in the same
// field of the same board, never into a command's or a continuous edit's.
void WendleModel::recordStep(const UndoScope& scope, const std::optional<QUuid>& board, bool command) {
    const Date at = now();
    const bool typing = !command && isTyping_();
    const QString field = typing ? typingField() : QString();
    if (typing && board && lastRecord_ && lastRecord_->takes(LastRecord::Kind::typing, board, field, at, kTypingMerge)) {
        lastRecord_->at = at;
        return;  // the change that follows amends the step
    }
    documentFor(scope).record(boardsIn(scope));
    noteRecord(scope, LastRecord{board, at, typing ? LastRecord::Kind::typing : LastRecord::Kind::command, field});
}

// Typing folds into its step only while no other step of its scope came
// between (Undo of the typing would take that step's change too, or the typing
// after it); a step of another scope (colours landing on a project the user
// has left) is no such step, and leaves the typing in front one step. The
// user's own typing in another scope is the typing in front from then on. A
// run of continuous edits still ends at any other step.
void WendleModel::noteRecord(const UndoScope& scope, LastRecord fresh) {
    const std::optional<LastRecord> front = lastRecord_ ? lastRecord_ : clearedRecord_;
    clearedRecord_.reset();
    const bool typingElsewhere = fresh.kind != LastRecord::Kind::typing && front &&
                                 front->kind == LastRecord::Kind::typing && front->key &&
                                 !(scopeOf(*front->key) == scope);
    lastRecord_ = typingElsewhere ? front : std::move(fresh);
}

bool WendleModel::takeCommand() { return std::exchange(commandMarked_, false); }

QString WendleModel::typingField() const {
    if (editing_) return QStringLiteral("card ") + editing_->toString(QUuid::WithoutBraces);
    if (activeBox_)
        return QStringLiteral("box ") + activeBox_->section.toString(QUuid::WithoutBraces) + QLatin1Char('/') + activeBox_->key;
    return {};
}

WendleModel::UndoScope WendleModel::currentScope() const {
    onModelThread();
    if (screen_.kind != Screen::Kind::board || !boardHandle(screen_.id)) return UndoScope::home();
    return scopeOf(screen_.id);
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

// Only a board and the home screen have steps to undo: the layouts, shared
// and settings screens keep none, and Undo there would take back a home step
// the user cannot see (a project made there vanishing).
bool WendleModel::screenKeepsSteps() const {
    onModelThread();
    return screen_.kind == Screen::Kind::board || screen_.kind == Screen::Kind::home;
}

bool WendleModel::scopeIsAway() const {
    onModelThread();
    const UndoScope scope = currentScope();
    if (scope.isHome()) return false;
    const BoardHandle project = boardHandle(*scope.project);
    return project && project->away;
}

bool WendleModel::canUndo() const {
    if (!screenKeepsSteps() || scopeIsAway()) return false;
    const ProjectDocument* doc = document(currentScope());
    return doc && doc->canUndo();
}

bool WendleModel::canRedo() const {
    if (!screenKeepsSteps() || scopeIsAway()) return false;
    const ProjectDocument* doc = document(currentScope());
    return doc && doc->canRedo();
}

void WendleModel::forgetHistory(const std::optional<QUuid>& project) {
    onModelThread();
    const auto found = documents_.find(project ? UndoScope::of(*project) : UndoScope::home());
    if (found != documents_.end()) found->second->forgetSteps();
}

// Once the copies, pastes and duplicates asked before have landed, so that
// what was asked last is what it takes back; on the history it was asked on:
// a screen of another scope shown meanwhile has nothing taken back.
void WendleModel::undo() {
    if (!screenKeepsSteps()) return;
    clipboard_->afterWaiting([this, asked = currentScope()] {
        if (currentScope() == asked) undoOrRedo(true);
    });
}
void WendleModel::redo() {
    if (!screenKeepsSteps()) return;
    clipboard_->afterWaiting([this, asked = currentScope()] {
        if (currentScope() == asked) undoOrRedo(false);
    });
}

void WendleModel::undoOrRedo(bool undo) {
    onModelThread();
    if (!screenKeepsSteps() || scopeIsAway()) return;
    const UndoScope scope = currentScope();
    const auto found = documents_.find(scope);
    if (found == documents_.end()) return;
    ProjectDocument& doc = *found->second;
    auto back = undo ? doc.undo(boardsIn(scope), boards_) : doc.redo(boardsIn(scope), boards_);
    if (!back) return;

    Boards previous = boards_;
    Boards restored = UndoHistory::restore(back->boards, scope, previous, back->tookAway, back->openers);
    // A board the step takes away goes as a deleted one does: its links
    // switched off for good, in the steps kept for the way back too.
    if (switchOffLinksGoing(restored)) {
        previous = boards_;
        restored = UndoHistory::restore(back->boards, scope, previous, back->tookAway, back->openers);
    }
    boards_ = std::move(restored);
    if (const auto home = documents_.find(UndoScope::home()); home != documents_.end())
        keepLetGoOnHome(*home->second, previous, boards_);
    // The scope stands at the step it went back to; every other one whose
    // boards the step changed (board cards of other projects taking their
    // links back, a board going its own way, the projects coming back on
    // Home) has changed as by any edit, and is saved so.
    for (const UndoScope& touched : touchedScopes(previous, boards_))
        if (!(touched == scope)) documentFor(touched).amend();
    announce(Field::boards);

    lastRecord_.reset();
    clearedRecord_.reset();
    setSelection(std::nullopt);
    setEditing(std::nullopt);
    dropVanishedPicks();
    boardsChanged();
    if (screen_.kind == Screen::Kind::board && !boardHandle(screen_.id)) setScreen(Screen::home());
    // The board shown was moved whole onto its canvas between the two states:
    // the camera goes with it, so what the step did not touch stays in view
    // where it was.
    if (const auto moved = back->moved.constFind(screen_.id);
        screen_.kind == Screen::Kind::board && moved != back->moved.constEnd())
        setCamera({camera().x - moved->x, camera().y - moved->y});
    noteLocalTicks(previous);
}

bool WendleModel::switchOffLinksGoing(const Boards& to) {
    std::set<QUuid> staying;
    for (const BoardHandle& b : to) staying.insert(b->id);
    std::vector<QUuid> going;
    for (const BoardHandle& b : boards_)
        if (!staying.count(b->id) && ((b->share && b->share->isOn()) || (b->phone && b->phone->isOn())))
            going.push_back(b->id);
    for (const QUuid& id : going) {
        sharing_->shareLinkOff(id);
        phones_->phoneLinkOff(id);
    }
    return !going.empty();
}

const std::optional<WendleModel::LastRecord>& WendleModel::lastRecord() const {
    onModelThread();
    return lastRecord_;
}

void WendleModel::clearLastRecord() {
    onModelThread();
    if (lastRecord_) clearedRecord_ = std::exchange(lastRecord_, std::nullopt);
    commandMarked_ = true;
    if (std::exchange(markDropQueued_, true)) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            markDropQueued_ = false;
            commandMarked_ = false;
            clearedRecord_.reset();
        },
        Qt::QueuedConnection);
}

void WendleModel::setIsTyping(std::function<bool()> isTyping) {
    onModelThread();
    isTyping_ = isTyping ? std::move(isTyping) : [] { return false; };
}

void WendleModel::setWordsRoom(WordsRoom room) { wordsRoom_ = std::move(room); }

void WendleModel::makeRoomForWords(Board& board, const QUuid& section, const QString& key) const {
    if (wordsRoom_) wordsRoom_(board, section, key);
}

}  // namespace wendle
