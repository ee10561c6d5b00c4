#pragma once
#include "Common/Date.h"

#include <QUuid>
#include <optional>

namespace wendle {

// The board and time of the last undo record, for merging typing; a
// continuous edit (a drag in the colour panel) marks its own, so that neither
// it nor typing folds into the other's step.
struct LastUndoRecord {
    std::optional<QUuid> key;
    Date at;
    bool continuous = false;
    bool operator==(const LastUndoRecord&) const = default;
};

}  // namespace wendle
