#pragma once
#include "Common/Date.h"

#include <QUuid>
#include <optional>

namespace wendle {

// The board and time of the last undo record, for merging typing.
struct LastUndoRecord {
    std::optional<QUuid> key;
    Date at;
    bool operator==(const LastUndoRecord&) const = default;
};

}  // namespace wendle
