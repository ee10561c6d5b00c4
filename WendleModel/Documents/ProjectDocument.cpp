#include "WendleModel/Documents/ProjectDocument.h"

#include <QHash>
#include <algorithm>

namespace wendle {

namespace {

void addMove(QHash<QUuid, Point>& moved, const QHash<QUuid, Point>& more) {
    for (auto at = more.constBegin(); at != more.constEnd(); ++at) {
        Point& sum = moved[at.key()];
        sum = {sum.x + at->x, sum.y + at->y};
    }
}

QHash<QUuid, Point> reversed(QHash<QUuid, Point> moved) {
    for (Point& by : moved) by = {-by.x, -by.y};
    return moved;
}

}  // namespace

ProjectDocument::ProjectDocument(UndoHistory::Scope scope, std::size_t undoLimit, QObject* parent)
    : QObject(parent), scope_(std::move(scope)), undoLimit_(undoLimit) {}

void ProjectDocument::freshStep() {
    step_ = ++last_;
    emit changed();
}

void ProjectDocument::forgetSteps() {
    if (undo_.empty() && redo_.empty()) return;
    undo_.clear();
    redo_.clear();
    emit changed();
}

void ProjectDocument::forgetMaking(const QUuid& board) {
    const auto isIt = [&](const auto& b) { return b->id == board; };
    const auto holds = [&](const Kept& k) { return std::any_of(k.boards.begin(), k.boards.end(), isIt); };
    bool any = false;
    // Its making: the newest step without it (every step after it has it).
    const auto making = std::find_if_not(undo_.rbegin(), undo_.rend(), holds);
    if (making != undo_.rend()) {
        // The step before it now leads to the one after it.
        if (std::next(making) != undo_.rend()) addMove(std::next(making)->moved, making->moved);
        undo_.erase(std::next(making).base());
        any = true;
    }
    // The steps taken since, and the redo steps, hold it no more: going back
    // to one never brings it back. Each is a state no file has held.
    for (std::vector<Kept>* stack : {&undo_, &redo_})
        for (Kept& kept : *stack) {
            if (!holds(kept)) continue;
            kept.boards.erase(std::remove_if(kept.boards.begin(), kept.boards.end(), isIt), kept.boards.end());
            kept.step = ++last_;
            any = true;
        }
    if (any) emit changed();
}

void ProjectDocument::record(Boards before, Boards openers) {
    undo_.push_back({std::move(before), step_, std::move(openers), {}, {}});
    if (undo_.size() > undoLimit_) undo_.erase(undo_.begin());
    redo_.clear();  // a clean index among them is never reached again: numbers are not given twice
    freshStep();
}

void ProjectDocument::amend() { freshStep(); }

std::optional<ProjectDocument::Back> ProjectDocument::goBack(std::vector<Kept>& from, std::vector<Kept>& to,
                                                              Boards present, const Boards& everything) {
    if (from.empty()) return std::nullopt;
    Kept back = std::move(from.back());
    from.pop_back();
    // The way back gives the openers' cards the links they have now.
    Boards openers;
    for (const auto& was : back.openers) {
        const auto same = [&](const auto& b) { return b->id == was->id; };
        if (const auto now = std::find_if(everything.begin(), everything.end(), same); now != everything.end())
            openers.push_back(*now);
    }
    to.push_back({std::move(present), step_, std::move(openers), {}, reversed(back.moved)});
    step_ = back.step;
    emit changed();
    return Back{std::move(back.boards), std::move(back.openers), std::move(back.tookAway), std::move(back.moved)};
}

std::optional<ProjectDocument::Back> ProjectDocument::undo(Boards present, const Boards& everything) {
    std::set<QUuid> tookAway;
    if (!undo_.empty())
        for (const auto& b : undo_.back().boards) tookAway.insert(b->id);
    for (const auto& b : present) tookAway.erase(b->id);
    std::optional<Back> back = goBack(undo_, redo_, std::move(present), everything);
    if (back) redo_.back().tookAway = std::move(tookAway);
    return back;
}

std::optional<ProjectDocument::Back> ProjectDocument::redo(Boards present, const Boards& everything) {
    return goBack(redo_, undo_, std::move(present), everything);
}

void ProjectDocument::rewrite(const QUuid& board,
                              const std::function<UndoHistory::Boards::value_type(const Board&)>& rewritten) {
    QHash<const Board*, UndoHistory::Boards::value_type> done;
    bool any = false;
    for (std::vector<Kept>* stack : {&undo_, &redo_})
        for (Kept& kept : *stack)
            for (auto& b : kept.boards) {
                if (b->id != board) continue;
                auto made = done.constFind(b.get());
                if (made == done.constEnd()) made = done.insert(b.get(), rewritten(*b));
                // None: the change leaves this one as it is. A step changed
                // is a state no file has held: a write of it still on its way
                // does not make it saved.
                if (*made) {
                    b = *made;
                    kept.step = ++last_;
                    any = true;
                }
                break;
            }
    if (any && clean_ != step_) clean_ = 0;
}

void ProjectDocument::addWhereMissing(const UndoHistory::Boards::value_type& board) {
    bool any = false;
    for (std::vector<Kept>* stack : {&undo_, &redo_})
        for (Kept& kept : *stack) {
            const bool holds = std::any_of(kept.boards.begin(), kept.boards.end(),
                                           [&](const UndoHistory::Boards::value_type& b) { return b->id == board->id; });
            if (holds) continue;
            kept.boards.push_back(board);
            kept.step = ++last_;
            any = true;
        }
    if (any && clean_ != step_) clean_ = 0;
}

void ProjectDocument::shifted(const QUuid& board, Point by) {
    for (std::vector<Kept>* stack : {&undo_, &redo_})
        if (!stack->empty()) addMove(stack->back().moved, {{board, by}});
}

ProjectDocument::SaveState ProjectDocument::saveState() const {
    if (step_ == clean_) return SaveState::saved;
    return failure_ ? SaveState::failed : SaveState::waiting;
}

void ProjectDocument::saveEnded(Step written, const std::optional<QString>& failure) {
    const SaveState before = saveState();
    const std::optional<QString> failedBefore = failure_;
    if (failure) {
        failure_ = failure;
    } else {
        clean_ = written;
        failure_.reset();
    }
    if (saveState() != before || failure_ != failedBefore) emit changed();
}

}  // namespace wendle
