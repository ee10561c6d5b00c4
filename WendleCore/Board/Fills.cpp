/*
 * Decides which card kinds and section boxes take a fill, and writes fills and card texts into a
 * board value. fillBox stores under the key exactly as given, so a box's key has to go through
 * boxFillKey first. Ids that match nothing leave the board's content as it was.
 */
#include "WendleCore/Board/Fills.h"

#include <algorithm>

namespace wendle::Fills {

const std::set<FreeKind>& fillKinds() {
    static const std::set<FreeKind> kinds{FreeKind::note,  FreeKind::heading, FreeKind::link,   FreeKind::column,
                                          FreeKind::board, FreeKind::list,    FreeKind::place,  FreeKind::talent,
                                          FreeKind::shot,  FreeKind::file};
    return kinds;
}

bool isFillable(FreeKind kind) { return fillKinds().count(kind) > 0; }

std::optional<QString> boxFillKey(const BoardSection& section, const QString& key) {
    // Tested before the section's kind, so a "video" key in a budget gives none and not "sheet".
    if (key.startsWith(QStringLiteral("video"))) return std::nullopt;
    if (section.kind == SectionKind::logistics || section.kind == SectionKind::budget) return QStringLiteral("sheet");
    if (section.kind == SectionKind::shots) return std::nullopt;
    return key;
}

void fillCards(Board& board, const std::set<QUuid>& cards, const std::optional<QString>& fill) {
    board.free.editWhere([&](const FreeCard& card) { return cards.count(card.id) && isFillable(card.kind); },
                         [&](FreeCard& card) { card.fill = fill; });
}

bool fillBox(Board& board, const QUuid& section, const QString& key, const std::optional<QString>& fill) {
    const auto found = std::find_if(board.sections.begin(), board.sections.end(),
                                    [&](const BoardSection& s) { return s.id == section; });
    if (found == board.sections.end()) return false;
    // Works on a copy of the map, an empty one when the section has no fills; removing a key that
    // is not there still gives true.
    TextMap fills = found->fills.value_or(TextMap{});
    if (fill) fills[key] = *fill;
    else fills.erase(key);
    found->fills = fills.empty() ? std::nullopt : std::optional<TextMap>(std::move(fills));
    return true;
}

void setCardText(Board& board, const QUuid& card, const QString& text) {
    if (FreeCard* found = board.free.firstWhere([&](const FreeCard& c) { return c.id == card; })) found->text = text;
}

}  // namespace wendle::Fills
