#include "VeskarModel/AppModel.h"

// A card's groups by day (the day a card's media is filed under is its session's: CardSession::filingDay).

std::map<QString, std::vector<Check1Result::Group>> AppModel::groupsByDay(
    const std::vector<Check1Result::Group>& groups) {
    std::map<QString, std::vector<Check1Result::Group>> byDay;
    for (const Check1Result::Group& group : groups) byDay[group.day].push_back(group);
    return byDay;
}
