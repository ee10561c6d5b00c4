#pragma once
#include "Common/Date.h"
#include "WendleModel/PlanningClock.h"

#include <functional>
#include <memory>
#include <vector>

namespace wendle {

// The moment a view's "… ago" lines are written against: the model's time
// when the view last took it, held while the view draws again (a hover), so
// that its lines never drift apart; and a wake on the model's clock when the
// first of those lines' wordings moves on.
class WrittenMoment {
public:
    explicit WrittenMoment(PlanningClock clock);

    Date at() const { return at_; }
    // The model's time now becomes the moment.
    void take();
    // Calls `moved` when the clock passes the next step of any of the
    // wordings of `dates` against the moment; an earlier wake asked is
    // dropped, as is every wake once this is gone.
    void wakeAtTheNextStep(const std::vector<Date>& dates, std::function<void()> moved);

private:
    PlanningClock clock_;
    Date at_;
    std::shared_ptr<int> wakes_ = std::make_shared<int>(0);  // the wake asked last
};

}  // namespace wendle
