/*
 * Works out how wide and tall a board section is drawn. Mosaic kinds go through one measurement
 * that grows width and height together, so sectionWidth, sectionHeight and sectionSize all ask it
 * first. Other kinds settle each axis alone: a stored value raised to its minimum, else a width
 * derived from the layout and the board's videos, or a height taken from the budget table. Nothing
 * is cached, so a call measures afresh from the section and board it is given.
 */
#include "WendleCore/Layout/SectionSize.h"

#include "WendleCore/Layout/BoxLayout.h"
#include "WendleCore/Layout/BudgetMeasures.h"
#include "WendleCore/Layout/Mosaic.h"

#include <algorithm>

namespace wendle {

namespace {

std::vector<double> aspectsOf(const BoardSection& section) {
    std::vector<double> out;
    out.reserve(section.items.size());
    for (const MediaItem& item : section.items) out.push_back(item.aspect);
    return out;
}

// Must agree with SectionTiles::rows, or a section would be sized for another mosaic than the one
// its tiles are laid out in.
std::int64_t preferredRows(SectionKind kind) { return kind == SectionKind::moodboard ? 3 : 4; }

constexpr double defaultContent = SectionSize::defaultHeight - SectionSize::titleStrip;

// The videos side by side, 8 apart, at one height.
double heroRowWidth(const std::vector<HeroVideo>& videos, bool brief, double base) {
    // Needs at least one video, since size() - 1 is unsigned and would wrap at zero. Two square
    // videos give 400 * 2 + 8 = 808. The 1100 cap is applied last, so it wins even over a larger
    // base.
    double aspects = 0;
    for (const HeroVideo& v : videos) aspects += v.shownAspect();
    const double height = brief ? 700 : 400;
    const double width = height * aspects + 8 * static_cast<double>(videos.size() - 1);
    return std::min(std::max(width, brief ? 400 : base), 1100.0);
}

}  // namespace

QSizeF mosaicSectionSize(const BoardSection& section, const Board& board) {
    const double width = section.width ? std::max(*section.width, SectionSize::smallestWidth)
                                       : Layouts::width(board.layout, section.kind);
    // Pictures are measured without the title strip, which is added back to the result: a stored
    // height of 200 becomes 260, leaving 226 for pictures.
    const double content = section.height
                               ? std::max(*section.height, SectionSize::smallestHeight) - SectionSize::titleStrip
                               : defaultContent;
    const QSizeF grown =
        Mosaic::grown(aspectsOf(section), preferredRows(section.kind), width, content, SectionSize::mosaicGap);
    return {grown.width(), grown.height() + SectionSize::titleStrip};
}

double defaultSectionWidth(const BoardSection& section, const Board& board) {
    const double base = Layouts::width(board.layout, section.kind);
    if (section.kind == SectionKind::hero || section.kind == SectionKind::cover) {
        const std::vector<HeroVideo> videos = board.heroVideos();
        if (videos.empty()) return base;
        const bool brief = hasBriefSection(board);
        // A lone portrait video is sized from the full default content height of 766: an aspect of
        // 0.5625 gives 430.875 + 330 = 760.875.
        if (section.kind == SectionKind::hero && !brief && videos.size() == 1 && videos.front().shownAspect() < 1)
            return videos.front().shownAspect() * defaultContent + 10 + 320;
        return heroRowWidth(videos, brief, base);
    }
    // sectionWidth answers mosaic kinds before calling here, so this branch serves direct calls.
    if (isMosaic(section.kind)) {
        const std::vector<double> aspects = aspectsOf(section);
        const std::int64_t rows = preferredRows(section.kind);
        if (Mosaic::fill(aspects, rows, QSizeF(base, defaultContent), SectionSize::mosaicGap)) return base;
        const std::int64_t grownRows = Mosaic::rowCount(static_cast<std::int64_t>(aspects.size()), rows);
        return Mosaic::width(aspects, grownRows, defaultContent, std::max(base, 420.0), 3600);
    }
    return base;
}

double sectionWidth(const BoardSection& section, const Board& board) {
    if (isMosaic(section.kind)) return mosaicSectionSize(section, board).width();
    if (section.width) return std::max(*section.width, SectionSize::smallestWidth);
    return defaultSectionWidth(section, board);
}

double sectionHeight(const BoardSection& section, const Board* board) {
    if (isMosaic(section.kind) && board) return mosaicSectionSize(section, *board).height();
    // The table sets the floor: with 334 needed, a stored 500 stays 500 and a stored 280 becomes
    // 334.
    if (section.kind == SectionKind::budget && section.budget) {
        const double content = budgetSectionHeight(*section.budget) + SectionSize::titleStrip;
        if (section.height && *section.height >= SectionSize::smallestHeight) return std::max(*section.height, content);
        return std::max(content, SectionSize::smallestHeight);
    }
    // A mosaic section measured without a board also ends here, with its height not grown.
    const double stored = std::max(section.height.value_or(SectionSize::defaultHeight), SectionSize::smallestHeight);
    // A budget section never given a budget shows the starting one: never shorter than it.
    if (section.kind == SectionKind::budget)
        return std::max(stored, budgetSectionHeight(Budget::startingOf(section.id)) + SectionSize::titleStrip);
    return stored;
}

QSizeF sectionSize(const BoardSection& section, const Board& board) {
    if (isMosaic(section.kind)) return mosaicSectionSize(section, board);
    return {sectionWidth(section, board), sectionHeight(section, &board)};
}

}  // namespace wendle
