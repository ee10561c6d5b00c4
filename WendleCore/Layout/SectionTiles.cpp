/*
 * Turns a section's pictures into tile frames by handing their aspects, in item order, to the
 * mosaic with a row count chosen by the section's kind.
 */
#include "WendleCore/Layout/SectionTiles.h"

#include "WendleCore/Layout/Mosaic.h"

namespace wendle::SectionTiles {

std::int64_t rows(SectionKind kind) { return kind == SectionKind::moodboard ? 3 : 4; }

std::vector<QRectF> frames(const BoardSection& section, QSizeF content) {
    std::vector<double> aspects;
    aspects.reserve(section.items.size());
    for (const MediaItem& item : section.items) aspects.push_back(item.aspect);
    return Mosaic::section(aspects, rows(section.kind), content, kGap);
}

}  // namespace wendle::SectionTiles
