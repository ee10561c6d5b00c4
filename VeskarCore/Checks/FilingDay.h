#pragma once
#include "VeskarCore/Media/Check1Result.h"
#include "VeskarCore/Shoots/AddToShootDays.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

// The day ("yyyy-MM-dd") under which a card's media is filed in a shoot. Usually
// the day the camera recorded; but the first hours after midnight of a shoot
// that ran late belong to the evening before, and a camera whose clock is wrong
// gives a day that cannot be trusted.
namespace FilingDay {

// What the answer depends on. The two callbacks cost a look at the card and
// are asked only when the rule needs them.
struct Facts {
    QString mediaDay;             // the card's media day as the camera recorded it; empty when none
    AddToShoot::Days days;        // of the shoot the media goes into
    bool sameDayShoot = false;    // the shoot is one of the card's shoots of its shooting day
    bool carriedOn = false;       // the card carries that shoot on from an earlier day
    QString offloadDay;           // the day the card is offloaded; empty when not known
    const Check1Result* check = nullptr;  // the card's check result, when there is one
    // The camera clock behind the card's files of the media day looks wrong.
    std::function<bool()> clockLooksWrong;
    // The card's groups that have no destination folder yet, in order.
    std::function<std::vector<Check1Result::Group>()> homelessGroups;
};

// For a shoot of the card's own day: the day before when the card carries the
// shoot on; else the media day when there is one and the clock looks right; else
// the shoot's first day. For any other shoot: nothing without a media day; the
// day the card is offloaded when the clock looks wrong (its day can't be
// trusted); the day before when that day is one the shoot already has and the
// card's first homeless group of the media day starts before 06:00; else the
// media day.
std::optional<QString> day(const Facts& facts);

}  // namespace FilingDay
