#include "VeskarModel/AppModel.h"

#include "VeskarCore/Checks/FilingDay.h"

#include <algorithm>

// The day a card's media is filed under, and a card's groups by day.

std::optional<QString> AppModel::filingDay(const QString& card, const CardMedia& media,
                                           const AddToShoot::Shoot& shoot, const AddToShoot::Days& days) {
    onModelThread();
    FilingDay::Facts facts;
    facts.mediaDay = media.day;
    facts.days = days;
    if (const auto same = cards_.value(card, &CardSession::sameDayShoots); same) {
        facts.sameDayShoot = std::find(same->begin(), same->end(), shoot) != same->end();
    }
    if (const auto carried = cards_.value(card, &CardSession::carriedOnShoots); carried) {
        facts.carriedOn = carried->contains(shoot.path);
    }
    if (const auto check = cards_.value(card, &CardSession::check1); check) facts.check = check;
    const CardSession* session = cards_.session(card);
    facts.clockLooksWrong = [&] { return session && session->clockLooksWrong(media.day).has_value(); };
    facts.homelessGroups = [&] { return session ? session->homelessGroups() : std::vector<Check1Result::Group>{}; };
    return FilingDay::day(facts);
}

std::map<QString, std::vector<Check1Result::Group>> AppModel::groupsByDay(
    const std::vector<Check1Result::Group>& groups) {
    std::map<QString, std::vector<Check1Result::Group>> byDay;
    for (const Check1Result::Group& group : groups) byDay[group.day].push_back(group);
    return byDay;
}
