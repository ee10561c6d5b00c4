#pragma once
#include "Common/Tasks.h"
#include "WendleCore/Board/Board.h"

#include <QString>
#include <QUuid>
#include <memory>
#include <optional>
#include <vector>

namespace wendle {

class WendleModel;

// The members of WendleModel that features still to be built own: the crew
// phones' ticks. WendleModel declares each of them and
// forwards the call here; this default does nothing.
//
// Tests install a subclass that records the calls (tests/WendleModel). A
// feature that builds one of these members gives WendleModel the real body and
// removes the member from here and from the recorder.
class WendleParts {
public:
    virtual ~WendleParts() = default;

    // Records ticks of shots changed since `before`, for the next push to phones.
    virtual void noteLocalTicks(WendleModel& model, const std::vector<std::shared_ptr<const Board>>& before);
    // Fetches and applies the phones' ticks of the board; this default finishes at once.
    virtual Tasks::Task takePhoneTicks(WendleModel& model, const QUuid& board);
};

}  // namespace wendle
