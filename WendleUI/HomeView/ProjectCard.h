#pragma once
#include "WendleModel/WendleModel.h"

#include <QString>
#include <optional>
#include <vector>

namespace wendle {

// What one project card shows, worked out from its board; the
// grid's delegate draws it and the card's actions go through the model.
struct ProjectCard {
    enum class Where { here, away, back };  // back: away, and sent back from the other computer

    QUuid id;
    QString title;     // the title, or "Untitled board"
    bool untitled = false;
    QString subtitle;  // the client (when any) and the layout's title, joined by " · "
    Where where = Where::here;
    QString status;    // "edited …" here; the other computer's line when away
    std::optional<QString> shots;  // "3/12 shots" when the board has shots
    std::vector<MediaItem> covers; // the first three cover pictures
    bool linksOn = false;          // a client or phone link is on
    QString rawTitle;              // the board's own title

    // `sentBack`: the other computer has put the away project back on the service.
    static ProjectCard of(const Board& board, bool sentBack, Date now);
    // A client or phone link of the board is on.
    static bool hasLinksOn(const Board& board);
    // The two boards' cards, written at their moments, look the same (the host's lines aside).
    static bool drawnAlike(const Board& a, Date aAt, const Board& b, Date bAt);

    bool operator==(const ProjectCard&) const = default;

    // Opens the board on a tab.
    static void open(WendleModel& model, const QUuid& board, WendleModel::BoardTab tab);
};

}  // namespace wendle
