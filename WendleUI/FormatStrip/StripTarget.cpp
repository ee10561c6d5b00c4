/*
 * Takes a snapshot of what the strip edits on one board and answers questions about it. of() tries
 * its sources in a fixed order and stops at the first that fits, copying the box's section or the
 * cards out of the board. The other methods work from those copies, so a target does not follow
 * later changes to the board and has to be made again.
 */
#include "WendleUI/FormatStrip/StripTarget.h"

#include "WendleCore/Board/Fills.h"
#include "WendleCore/Layout/BoxLayout.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/FormatStrip/StripWords.h"

#include <QStringList>
#include <algorithm>

namespace wendle {

namespace {

// The pointer reaches into the board's own list, so it is good only while the caller holds the
// board; null when no card has the id.
const FreeCard* findCard(const Board& board, const QUuid& id) {
    const auto found = std::find_if(board.free.begin(), board.free.end(), [&](const FreeCard& c) { return c.id == id; });
    return found == board.free.end() ? nullptr : &*found;
}

}  // namespace

std::optional<StripTarget> StripTarget::of(const WendleModel& model, const QUuid& board) {
    const WendleModel::BoardHandle shown = model.boardHandle(board);
    if (!shown) return std::nullopt;
    StripTarget target;
    target.board = board;
    if (const std::optional<ActiveBox>& active = model.activeBox()) {
        const auto section = std::find_if(shown->sections.begin(), shown->sections.end(),
                                          [&](const BoardSection& s) { return s.id == active->section; });
        // An active box that is not on this board, or has no fill key, falls through to the cards
        // instead of ending the search.
        if (section != shown->sections.end())
            if (const std::optional<QString> key = Fills::boxFillKey(*section, active->key)) {
                target.box = Box{*section, *key};
                return target;
            }
    }
    // Only cards that take a colour: a picture, a video or a swatch keeps the
    // tools in view, where the strip's colours would change nothing.
    if (const std::optional<QUuid>& editing = model.editing())
        if (const FreeCard* card = findCard(*shown, *editing); card && Fills::isFillable(card->kind)) {
            target.cards = {*card};
            target.typing = true;
            return target;
        }
    // A set, so a card both marked and selected counts once. The loop then walks the board's
    // cards, which gives their order and drops ids from elsewhere.
    std::set<QUuid> picked = model.marked();
    if (model.selection()) picked.insert(*model.selection());
    for (const FreeCard& card : shown->free)
        if (picked.count(card.id) && Fills::isFillable(card.kind)) target.cards.push_back(card);
    if (target.cards.empty()) return std::nullopt;
    return target;
}

std::set<QUuid> StripTarget::cardIDs() const {
    std::set<QUuid> ids;
    for (const FreeCard& card : cards) ids.insert(card.id);
    return ids;
}

bool StripTarget::allNotes() const {
    // The empty test matters: all_of is true for an empty list.
    return !box && !cards.empty() &&
           std::all_of(cards.begin(), cards.end(), [](const FreeCard& c) { return c.kind == FreeKind::note; });
}

std::optional<QString> StripTarget::currentFill() const {
    if (box) {
        if (!box->section.fills) return QString();
        const auto found = box->section.fills->find(box->fillKey);
        return found == box->section.fills->end() ? QString() : found->second;
    }
    // No fill counts as the empty string. Two cards without a fill leave one entry and give "";
    // one filled and one not leave two entries and give none.
    std::set<QString> fills;
    for (const FreeCard& card : cards) fills.insert(card.fill.value_or(QString()));
    if (fills.size() != 1) return std::nullopt;
    return *fills.begin();
}

QString StripTarget::columnTitle() const {
    if (!box) return StripWords::cardsTitle(static_cast<long long>(cards.size()));
    if (box->fillKey == QLatin1String("sheet")) return box->section.title.toUpper();
    return boxText(box->fillKey, box->section.kind).label.toUpper();
}

QString StripTarget::fillKey() const {
    if (box) return QStringLiteral("box:") + box->section.id.toString(QUuid::WithoutBraces).toUpper() + u'/' + box->fillKey;
    QStringList ids;
    for (const FreeCard& card : cards) ids << card.id.toString(QUuid::WithoutBraces).toUpper();
    // Sorted, so the same cards give the same key in whatever order they were gathered: B and A
    // become "cards:A,B".
    ids.sort();
    return QStringLiteral("cards:") + ids.join(u',');
}

QString StripTarget::wordsKey() const {
    return QStringLiteral("words:") + (cards.empty() ? QString() : cards.front().id.toString(QUuid::WithoutBraces).toUpper());
}

}  // namespace wendle
