#pragma once
#include "Common/Date.h"

#include <QString>
#include <QUuid>
#include <optional>

namespace wendle {

// The board and time of the last undo record, and what kind of step it is:
// typing folds only into the typing of the same field (the card being
// written, a box; every other text on the board counts as one), a continuous edit (a
// drag in the colour panel, a run of nudges) only into its own run on the
// same thing, and nothing into a command's step.
struct LastUndoRecord {
    enum class Kind { command, typing, continuous };

    std::optional<QUuid> key;
    Date at;
    Kind kind = Kind::command;
    // The field typed in, or the thing the continuous edit changes.
    QString what;

    // Whether a change of kind `change` to `thing` of `board` at `now` folds
    // into this step: the same kind, board and thing, less than `window` seconds on.
    bool takes(Kind change, const std::optional<QUuid>& board, const QString& thing, Date now, double window) const {
        return kind == change && key == board && what == thing && now.secondsSince(at) < window;
    }
    bool operator==(const LastUndoRecord&) const = default;
};

}  // namespace wendle
