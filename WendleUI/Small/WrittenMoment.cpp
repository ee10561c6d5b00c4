/*
 * Holds one moment of the clock and asks for a wake at the earliest change of wording.
 */
#include "WendleUI/Small/WrittenMoment.h"

#include "WendleCore/RelativeDate.h"

#include <algorithm>
#include <optional>

namespace wendle {

WrittenMoment::WrittenMoment(PlanningClock clock) : clock_(std::move(clock)) { take(); }

void WrittenMoment::take() { at_ = clock_.now(); }

void WrittenMoment::wakeAtTheNextStep(const std::vector<Date>& dates, std::function<void()> moved) {
    // Counted up even when no wake follows, so an older wake finds another number and does
    // nothing.
    const int wake = ++*wakes_;
    std::optional<double> next;
    for (const Date& date : dates)
        if (const auto step = secondsToNextWording(date, at_)) next = std::min(next.value_or(*step), *step);
    if (!next) return;
    clock_.after(*next, [wakes = std::weak_ptr<int>(wakes_), wake, moved = std::move(moved)] {
        if (const auto asked = wakes.lock(); asked && *asked == wake) moved();
    });
}

}  // namespace wendle
