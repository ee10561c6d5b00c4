#pragma once
#include "WendleCore/Layout/Geometry.h"
#include "WendleModel/Documents/SendChain.h"
#include "WendleModel/UndoHistory.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace wendle {

// One undo scope of the planning boards (a project with every board below it,
// or the home screen's list of projects): its undo and redo steps, how the
// boards file stands against them, and the send chain of its boards' links.
//
// Steps: every state the scope's boards take gets a step number of its own; a
// new undo step and a change made in place (merged typing, a change that is no
// undo step) each give a fresh number, while undo and redo go back to the
// number the step had. The clean index is the step number the last completed
// save wrote; "saved", "waiting" and "failed" follow from it.
//
// The document keeps no boards of the present: the model hands it the
// scope's boards when it records or goes back.
class ProjectDocument final : public QObject {
    Q_OBJECT

public:
    using Boards = UndoHistory::Boards;
    using Step = std::uint64_t;
    enum class SaveState { saved, waiting, failed };

    ProjectDocument(UndoHistory::Scope scope, std::size_t undoLimit, QObject* parent = nullptr);

    const UndoHistory::Scope& scope() const { return scope_; }

    // ---- Undo ----
    // A new undo step; `before` is the scope's boards as they stand before the
    // change, `openers` the boards of other scopes whose board cards the change
    // unlinks, as they stand before it. Redo steps go.
    void record(Boards before, Boards openers = {});
    // The present step changed in place.
    void amend();
    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    std::size_t undoSteps() const { return undo_.size(); }
    std::size_t redoSteps() const { return redo_.size(); }
    // Every undo and redo step goes; the step the file holds stays.
    void forgetSteps();
    // The board taken back as if never made: the step taken just before it
    // was made goes, wherever it stands, and the board leaves every step
    // kept since (undo and redo).
    void forgetMaking(const QUuid& board);
    // What a step gives back to restore.
    struct Back {
        Boards boards;
        // Boards of other scopes whose board cards the step changes, as it
        // holds them: their cards take back its links.
        Boards openers;
        // Redo: the boards the step took away when it was done (in the scope
        // before it, not after); none for undo.
        std::set<QUuid> tookAway;
        // How far each board's content moved from the restored state to the
        // one left (the board brought back onto its canvas on the way): the
        // camera goes back by as much, so what stayed does not jump.
        QHash<QUuid, Point> moved;
    };
    // Goes one step back (or forward): gives the kept step to restore and
    // keeps `present` for the way back, with the step's openers as they stand
    // in `everything` (the whole list now). None when there is no step.
    std::optional<Back> undo(Boards present, const Boards& everything);
    std::optional<Back> redo(Boards present, const Boards& everything);
    // A change made inside every kept step that holds the board, without a
    // step of its own (a board shared by many steps is changed once, through
    // `rewritten`, which gives none for a board it leaves as it is). The file
    // then holds none of the kept steps.
    void rewrite(const QUuid& board, const std::function<UndoHistory::Boards::value_type(const Board&)>& rewritten);
    // A board no kept step holds joins each of them as it stands now, without
    // a step of its own. The file then holds none of the kept steps it joined.
    void addWhereMissing(const UndoHistory::Boards::value_type& board);
    // The present state's board moved whole by `by` (onto its canvas), in
    // place: going back or forward from it takes that move into account.
    void shifted(const QUuid& board, Point by);

    // ---- Saving ----
    Step step() const { return step_; }
    SaveState saveState() const;
    // The reason the last ended save failed; none once one succeeds.
    const std::optional<QString>& saveFailure() const { return failure_; }
    // A save that wrote (or failed to write) the boards as they stood at `written`.
    void saveEnded(Step written, const std::optional<QString>& failure);

    // ---- Sharing ----
    // The share-service work on its boards' links, one link at a time.
    SendChain& sendChain() { return sendChain_; }

signals:
    void changed();

private:
    struct Kept {
        Boards boards;
        Step step;
        Boards openers;            // see Back
        std::set<QUuid> tookAway;  // a redo step's: see Back
        // How far each board's content moved from this state to the next one
        // towards the present: see Back.
        QHash<QUuid, Point> moved;
    };
    std::optional<Back> goBack(std::vector<Kept>& from, std::vector<Kept>& to, Boards present, const Boards& everything);
    void freshStep();

    UndoHistory::Scope scope_;
    std::size_t undoLimit_;
    std::vector<Kept> undo_;
    std::vector<Kept> redo_;
    Step last_ = 1;  // the highest number given
    Step step_ = 1;
    Step clean_ = 1;  // 0: the file holds no step of this scope's history
    std::optional<QString> failure_;
    SendChain sendChain_;
};

}  // namespace wendle
