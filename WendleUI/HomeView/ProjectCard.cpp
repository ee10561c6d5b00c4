/*
 * Turns a board into the plain values a project card shows, so that drawing needs no further look
 * at the board and two cards can be compared as values. The current time is passed in, which makes
 * the result depend on the arguments alone. Opening a card goes through the model.
 */
#include "WendleUI/HomeView/ProjectCard.h"

#include "WendleUI/HomeView/HomeWords.h"
#include "WendleCore/RelativeDate.h"

#include <algorithm>

namespace wendle {

ProjectCard ProjectCard::of(const Board& board, bool sentBack, Date now) {
    ProjectCard card;
    card.id = board.id;
    card.rawTitle = board.title;
    card.untitled = board.title.isEmpty();
    card.title = card.untitled ? HomeWords::untitledBoard() : board.title;
    QStringList parts;
    // An empty client is left out before the join, so the layout's title stands alone without a
    // dot in front.
    if (!board.client.isEmpty()) parts << board.client;
    parts << Layouts::title(board.layout);
    card.subtitle = parts.join(QStringLiteral(" \u00B7 "));
    // Being away takes the place of the edit date, and sentBack counts only for a board that is
    // away.
    if (board.away) {
        card.where = sentBack ? Where::back : Where::away;
        card.status = card.where == Where::back ? HomeWords::backFromOtherComputer() : HomeWords::onOtherComputer();
    } else {
        // A board's edit date that no real date can be shows no line at all.
        if (const QString when = relativeDate(board.edited, now); !when.isEmpty()) card.status = HomeWords::edited(when);
    }
    const std::vector<Shot> shots = board.shots();
    if (!shots.empty()) {
        const auto done = std::count_if(shots.begin(), shots.end(), [](const Shot& s) { return s.done; });
        card.shots = HomeWords::shotCount(done, qint64(shots.size()));
    }
    std::vector<MediaItem> covers = board.coverMedia();
    // The first three covers are kept, in the board's order.
    if (covers.size() > 3) covers.resize(3);
    card.covers = std::move(covers);
    card.linksOn = hasLinksOn(board);
    return card;
}

bool ProjectCard::drawnAlike(const Board& a, Date aAt, const Board& b, Date bAt) {
    // Each board is taken at its own time, so an unchanged board differs once its "edited" line
    // would read differently. Both are built as not sent back, which leaves that state out of the
    // comparison.
    return of(a, false, aAt) == of(b, false, bAt);
}

bool ProjectCard::hasLinksOn(const Board& board) {
    return (board.share && board.share->isOn()) || (board.phone && board.phone->isOn());
}

void ProjectCard::open(WendleModel& model, const QUuid& board, WendleModel::BoardTab tab) {
    // The tab is set first, so it is already right when the screen changes to the board.
    model.setTab(tab);
    model.setScreen(WendleModel::Screen::board(board));
}

}  // namespace wendle
