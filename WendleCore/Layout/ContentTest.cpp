/*
 * Decides whether a section or a free card has something to show, by a switch on its kind. Text
 * counts only when more than whitespace is left in it. Sections are judged by their own text and
 * items together with board and studio settings; a column card is judged by the cards inside it,
 * which makes that check recursive.
 */
#include "WendleCore/Layout/ContentTest.h"

#include "WendleCore/Board/Palette.h"
#include "WendleCore/Layout/BoxLayout.h"

#include <algorithm>
#include <initializer_list>
#include <set>

namespace wendle {

namespace {

bool blank(const QString& text) { return text.trimmed().isEmpty(); }

// One filled key is enough; a key the section doesn't hold counts as empty.
bool hasText(const BoardSection& section, std::initializer_list<const char*> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](const char* key) {
        const auto it = section.text.find(QString::fromLatin1(key));
        return it != section.text.end() && !blank(it->second);
    });
}

bool shotHasContent(const Shot& shot) { return !blank(shot.summary) || shot.frame.has_value(); }

// `seen` holds the columns on the way down: a card met again in its own
// column (a loop in the parent links) counts as empty.
bool hasContent(const FreeCard& card, const Board& board, std::set<QUuid>& seen) {
    switch (card.kind) {
    case FreeKind::note:
    case FreeKind::heading: return !blank(card.text);
    case FreeKind::image: return card.media.has_value();
    case FreeKind::video: return card.video.has_value();
    case FreeKind::link: return !blank(card.title) || !blank(card.detail);
    case FreeKind::column: {
        // If column A holds B and B holds A, checking A reaches A again; the failed insert ends
        // the recursion there.
        if (!seen.insert(card.id).second) return false;
        const bool any = std::any_of(board.free.begin(), board.free.end(), [&](const FreeCard& c) {
            return c.parent == card.id && hasContent(c, board, seen);
        });
        // Taken out on the way back up, so the set holds just the current path and not every
        // column visited so far.
        seen.erase(card.id);
        return any;
    }
    case FreeKind::list:
        return std::any_of(card.items.begin(), card.items.end(), [](const ListItem& i) { return !blank(i.text); });
    case FreeKind::place:
    case FreeKind::talent: return !blank(card.title) || !blank(card.detail) || card.media.has_value();
    case FreeKind::shot: {
        // When the linked shot is on the board, it alone decides, even if the card has its own
        // text or picture. Those count only when there is no link or the shot is not found.
        if (card.shot)
            for (const Shot& s : board.shots())
                if (s.id == *card.shot) return shotHasContent(s);
        return !blank(card.text) || card.media.has_value();
    }
    case FreeKind::swatch: return Palette::rgb(card.text).has_value();
    case FreeKind::board:
    case FreeKind::file: return false;
    }
    return false;
}

}  // namespace

bool sectionHasContent(const BoardSection& section, const Board& board, const StudioSettings& settings) {
    switch (section.kind) {
    case SectionKind::hero:
        // A hero video is enough by itself. The goal and deliverables texts count here only on a
        // board without a brief section; where there is one, they count there.
        if (board.hero) return true;
        return !hasBriefSection(board) && hasText(section, {"goal", "deliverables"});
    case SectionKind::cover: return board.hero.has_value() || hasText(section, {"cover"});
    case SectionKind::brief: return hasText(section, {"goal", "deliverables", "wants"});
    case SectionKind::logistics:
        // Text under "days" counts only while the studio shows shoot days, so a section with
        // nothing else is empty when they are off.
        return hasText(section, {"location", "tone", "talent", "kit"}) ||
               (settings.showShootDays && hasText(section, {"days"}));
    case SectionKind::references:
    case SectionKind::moodboard:
    case SectionKind::cutdowns: return !section.items.empty();
    case SectionKind::shots: {
        // A setting that was never made counts as hidden, whatever the shots hold.
        if (!board.showShotList.value_or(false)) return false;
        const std::vector<Shot> shots = board.shots();
        return std::any_of(shots.begin(), shots.end(), shotHasContent);
    }
    case SectionKind::budget: return board.budgetShare && section.budget && section.budget->hasContent();
    // The remaining kinds have content only if they are text panels with a filled body.
    default: return isTextPanel(section.kind) && hasText(section, {"body"});
    }
}

bool cardHasContent(const FreeCard& card, const Board& board) {
    std::set<QUuid> seen;
    return hasContent(card, board, seen);
}

}  // namespace wendle
