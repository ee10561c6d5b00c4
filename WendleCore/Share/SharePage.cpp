/*
 * Builds the snapshot of a board that its shared page is made from, and encodes it as JSON bytes.
 * The board is first rid of numbers that are not finite and laid out as a sheet; one writer then
 * gathers the title, the sections and the cards, in that order. The snapshot takes what the writer
 * gathered, and the backdrop, the hidden studio name and the logo are set on it afterwards.
 */
#include "WendleCore/Share/SharePage.h"

#include "WendleCore/Board/Palette.h"
#include "WendleCore/Layout/SectionFrames.h"
#include "WendleCore/Layout/SheetLayout.h"
#include "WendleCore/Share/SharePageCards.h"
#include "WendleCore/Share/SharePageSections.h"
#include "WendleCore/Share/SharePageWords.h"
#include "WendleCore/Share/SharePageWriter.h"

#include <QLoggingCategory>
#include <algorithm>
#include <cmath>
#include <map>

Q_DECLARE_LOGGING_CATEGORY(lcSharePage)

namespace wendle::SharePage {

namespace {

// An absent value passes, since it means nothing was stored: {nullopt, 5.0} is true, while a
// single NaN or infinity makes it false.
bool finiteAll(std::initializer_list<std::optional<double>> values) {
    return std::all_of(values.begin(), values.end(), [](const std::optional<double>& v) { return !v || std::isfinite(*v); });
}

// The board without what holds numbers that are not finite (a damaged card's
// width, a section's stored size, a picture's aspect): laid out, such a number
// would spread to the whole sheet, so it is left out, and logged.
Board withoutDamage(const Board& board, const CardHeights& heights) {
    Board clean = board;
    std::size_t dropped = 0;
    // Counts as well as tests, so each item must be put to it only once.
    const auto damagedItem = [&](const MediaItem& item) {
        const bool bad = !std::isfinite(item.aspect);
        dropped += bad;
        return bad;
    };
    for (BoardSection& section : clean.sections) {
        // One bad number clears all four: a section with x NaN and width 300 loses the width too.
        // The section itself stays, without a stored place.
        if (!finiteAll({section.x, section.y, section.width, section.height})) {
            ++dropped;
            section.x = section.y = section.width = section.height = std::nullopt;
        }
        // One bad frame drops the stored frames of all the section's boxes, not just its own.
        if (section.boxes && std::any_of(section.boxes->begin(), section.boxes->end(), [](const auto& box) {
                const BoxFrame& f = box.second;
                return !finiteAll({f.x, f.y, f.width, f.height, f.z});
            })) {
            ++dropped;
            section.boxes = std::nullopt;
        }
        std::erase_if(section.items, damagedItem);
    }
    std::vector<HeroVideo> videos = board.heroVideos();
    if (std::erase_if(videos, [](const HeroVideo& v) { return !std::isfinite(v.aspect); }) > 0) {
        ++dropped;
        clean.setHeroVideos(std::move(videos));
    }
    std::vector<FreeCard> cards;
    for (const FreeCard& card : board.free) {
        // A measured height that is not finite drops the card even if its stored numbers are
        // sound; a card with no measurement is judged by the stored ones alone.
        const auto measured = heights.constFind(card.id);
        if (finiteAll({card.x, card.y, card.width, card.z, card.height,
                       measured == heights.constEnd() ? std::nullopt : std::optional<double>(*measured)})) {
            cards.push_back(card);
        } else {
            ++dropped;
        }
    }
    if (dropped > 0) {
        qCWarning(lcSharePage) << "left out of the page:" << dropped << "damaged cards, places, pictures or videos of board"
                               << board.id.toString(QUuid::WithoutBraces);
        // `cards` holds every card that passed, so this is right even when the damage counted was
        // in a section or a video and no card went.
        clean.free = SharedList<FreeCard>(std::move(cards));
    }
    return clean;
}

void addTitle(SharePageWriter& page, const Board& board) {
    const Point at = board.titlePoint();
    page.add(ShareElement(ShareElement::Kind::title, at.x, at.y, kTitleWidth, kTitleHeight, 0, std::nullopt,
                          board.title.isEmpty() ? SharePageWords::untitledBoard() : board.title, std::nullopt,
                          std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt));
}

// Each kept section with what it holds; the boxes with a stacking order of
// their own come after all sections, with that order.
void addSections(SharePageWriter& page, const Sheet& sheet, const StudioSettings& settings) {
    const Board& shown = *sheet.board;
    const SectionFrameMap frames = sectionFrames(shown.sections, shown);
    std::map<QUuid, std::int64_t> groups;
    std::vector<PlacedBox> stacked;
    for (const BoardSection& section : shown.sections) {
        const auto frame = frames.constFind(section.id);
        // A section without a frame is not drawn, and neither are its boxes. A second section with
        // an id already seen is skipped, or the boxes of that id would be added twice.
        if (frame == frames.constEnd() || groups.count(section.id)) continue;
        // Groups number the sections that are drawn, without gaps: if the second of three has no
        // frame, the third gets group 1. The size is read before the section is entered.
        const std::int64_t group = std::int64_t(groups.size());
        groups.emplace(section.id, group);
        std::vector<PlacedBox> inside;
        for (const PlacedBox& box : sheet.boxes) {
            // A negative z means no order of its own: a box with z -1 is drawn with its section,
            // one with z 0 or more waits for the loop below.
            if (box.section != section.id) continue;
            (box.z < 0 ? inside : stacked).push_back(box);
        }
        SharePageSections::add(page, section, *frame, group, inside, shown, settings);
    }
    for (const PlacedBox& box : stacked) {
        const auto section = std::find_if(shown.sections.begin(), shown.sections.end(),
                                          [&](const BoardSection& s) { return s.id == box.section; });
        // groups.at finds its entry because a box is stacked only after its section was given a
        // group.
        if (section != shown.sections.end())
            SharePageSections::addBox(page, box, *section, shown, groups.at(box.section), box.z);
    }
}

}  // namespace

ShareSnapshot build(const Board& board, const StudioSettings& settings, const CardHeights& heights,
                    const QString& videosFolder) {
    // The sections and cards below come from this sheet's board, so what withoutDamage left out is
    // not drawn. The title, client and backdrop are read from the board as given.
    const Sheet sheet = SheetLayout::of(withoutDamage(board, heights), settings, heights);
    SharePageWriter page(videosFolder);
    addTitle(page, board);
    addSections(page, sheet, settings);
    SharePageCards::add(page, *sheet.board, heights, settings);

    // Checked again after the cleaning because finite numbers can still add up to infinity, as two
    // widths near the largest double do. The page then falls back to the least width and no
    // height.
    const bool finiteSheet = std::isfinite(sheet.width) && std::isfinite(sheet.height);
    if (!finiteSheet) qCWarning(lcSharePage) << "the sheet of board" << board.id.toString(QUuid::WithoutBraces) << "has no finite size";
    // The elements and media are taken from the writer here, so everything must have been added by
    // now.
    ShareSnapshot snapshot(board.id, board.title, board.client, settings.studioName,
                           finiteSheet ? sheet.width : SheetLayout::minWidth, finiteSheet ? sheet.height : 0,
                           page.takeElements(), page.takeMedia());
    // A backdrop the palette does not know sets neither the colour nor the dark flag.
    if (const std::optional<Palette::Swatch> backdrop = Palette::backdrop(board.backdrop)) {
        snapshot.backdrop = backdrop->hex;
        if (Palette::isDark(board.backdrop)) snapshot.dark = true;
    }
    // True only with a logo set and showStudioName off.
    if (!settings.namesStudio()) snapshot.hideStudio = true;
    // A logo without a file, or with an aspect that is not finite, is left off the page;
    // withoutDamage looks only at the board, not at the settings.
    if (settings.logo && !settings.logo->file.isEmpty() && std::isfinite(settings.logo->aspect))
        snapshot.logo = ShareLogo(settings.logo->aspect, std::nullopt, settings.logo->file);
    return snapshot;
}

JsonKit::Result<QByteArray> encode(const ShareSnapshot& page) {
    // A page that cannot be written as JSON comes back as the result's problem, so callers must
    // test the result before using the bytes.
    JsonKit::Result<std::string> text = JsonKit::dump(page.toJson());
    if (!text) return text.problem();
    return QByteArray::fromStdString(*text);
}

}  // namespace wendle::SharePage
