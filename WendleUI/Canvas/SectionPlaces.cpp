/*
 * Finds where a section's words stand and how much height they need, working in section
 * coordinates with the title strip on top. For a section with text boxes, the keys come from
 * boxKeys and the rectangles from boxFrames. Those frames count from the top of the body, so a
 * place is the frame moved down by the strip height. A read-only brief without stored boxes takes
 * another path: its places are stacked, and readOnlyHeight measures each one.
 * withRoomForStackedBoxes runs that same stacking to raise section heights in a copy of the board.
 */
#include "WendleUI/Canvas/SectionPlaces.h"

#include "WendleCore/Board/SectionText.h"
#include "WendleCore/Layout/BoxLayout.h"
#include "WendleCore/Layout/SectionSize.h"
#include "WendleUI/Canvas/SectionBody.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace wendle::SectionPlaces {

namespace {

constexpr double kStripHeight = 34;
constexpr double kStackGap = 10;
// Read-only words: extra room between lines, and between bullet rows.
constexpr double kPlaceLineGap = 3;
constexpr double kPlaceBulletGap = 4;
constexpr double kWordsIndent = 5;

bool blankWords(const QString& text) { return text.trimmed().isEmpty(); }

// Builds the place for one key, whose rectangle must already be in section coordinates. The
// stacking value is taken over only when the section has boxes, this key is among them and its z
// is set; otherwise the default of -1 stays.
TextPlace boxPlace(const BoardSection& section, const QString& key, const QRectF& rect, bool readOnly) {
    const BoxText words = boxText(key, section.kind);
    TextPlace place;
    place.key = key;
    place.rect = rect;
    place.label = words.label;
    place.placeholder = words.placeholder;
    place.text = sectionText(section, key);
    place.fill = sectionFill(section, key);
    place.bullets = readOnly && (key == QLatin1String("deliverables") || key == QLatin1String("wants"));
    if (section.boxes)
        if (const auto stored = section.boxes->find(key); stored != section.boxes->end() && stored->second.z)
            place.z = *stored->second.z;
    return place;
}

// Sums the lines one by one, since each paragraph wraps by itself and the extra gap is counted per
// wrapped row. A paragraph wrapping to three rows adds its own height plus 3 * 3 = 9 points.
double wordsHeight(const QString& text, double width) {
    const QFontMetricsF metrics(wordsFont());
    double height = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // An empty line is measured as a space so that it still takes a row. The width is kept at
        // 1 or more, and the huge height leaves the wrapping unbounded.
        const QRectF r = metrics.boundingRect(QRectF(0, 0, std::max(width, 1.0), 1e6), Qt::TextWordWrap, line.isEmpty() ? QStringLiteral(" ") : line);
        const int rows = std::max(1, int(std::lround(r.height() / metrics.lineSpacing())));
        height += r.height() + rows * kPlaceLineGap;
    }
    return height;
}

}  // namespace

QFont labelFont() { return planningFont(11, QFont::DemiBold, 0.4); }
QFont wordsFont() { return planningFont(13.5); }

// The pattern is applied to a copy, so a kept line keeps its own indent: "a", a line of spaces and
// "  b" give "a" and "  b". Blank text gives an empty list.
QStringList bulletLines(const QString& text) {
    static const QRegularExpression spacesAndTabs(QStringLiteral("^[ \\t]+|[ \\t]+$"));
    QStringList lines;
    for (const QString& line : trimmedWords(text).split(QLatin1Char('\n')))
        if (!QString(line).remove(spacesAndTabs).isEmpty()) lines << line;
    return lines;
}

QString trimmedWords(const QString& text) { return text.trimmed(); }

// The words lose the padding on both sides and the indent: a place 200 wide leaves 200 - 28 - 5 =
// 167. SectionTextItem::paintReadOnly draws in a room of that same width, so the two must change
// together.
double readOnlyHeight(const TextPlace& place, double width) {
    const double inner = width - 2 * kPadding - kWordsIndent;
    double words = 0;
    if (place.bullets) {
        const QStringList lines = bulletLines(place.text);
        const double bullet = QFontMetricsF(wordsFont()).horizontalAdvance(QStringLiteral("•")) + 7;
        for (const QString& line : lines) words += wordsHeight(line, inner - bullet);
        // Gaps stand between bullets only: three bullets add 8 points, and one or none adds
        // nothing.
        words += kPlaceBulletGap * double(std::max<qsizetype>(0, lines.size() - 1));
    } else {
        words = wordsHeight(trimmedWords(place.text), inner);
    }
    return 2 * kPadding + QFontMetricsF(labelFont()).height() + kLabelGap + words;
}

double stripWidth(const BoardSection& section, const Board& board, QSizeF size, bool readOnly) {
    const double width = size.width();
    const double content = std::max(0.0, size.height() - kStripHeight);
    const std::optional<std::vector<QString>> keys = boxKeys(section, board);
    // Stacked boxes are exactly as wide as the section, so they cannot push the rule further out.
    if (!keys || (readOnly && section.kind == SectionKind::brief && !section.boxes)) return width;
    const BoxFrames frames = boxFrames(section, board, width, content);
    double strip = width;
    for (const QString& key : *keys) {
        const auto frame = frames.find(key);
        if (frame == frames.end()) continue;
        const Rect& f = frame->second;
        // Frames here are in body coordinates. With a section 400 wide, a box from 350 to 460
        // carries the rule to 460, while one starting at 400 or beyond is ignored, as is one
        // wholly above or below the body.
        if (f.minX() >= -1 && f.minX() < width && f.minY() < content && f.maxY() > 0) strip = std::max(strip, f.maxX());
    }
    return strip;
}

std::vector<TextPlace> of(const BoardSection& section, const Board& board, QSizeF size, bool readOnly) {
    std::vector<TextPlace> places;
    const double width = size.width();
    const double content = std::max(0.0, size.height() - kStripHeight);
    if (isTextPanel(section.kind)) {
        TextPlace place = boxPlace(section, QStringLiteral("body"), QRectF(0, kStripHeight, width, content), readOnly);
        place.label = section.title;
        place.placeholder = SectionBody::placeholder(section.kind);
        place.panel = true;
        // An editable panel stays even when blank, as it is where the first words get typed.
        if (!readOnly || !blankWords(place.text)) places.push_back(place);
        return places;
    }
    const std::optional<std::vector<QString>> keys = boxKeys(section, board);
    if (!keys) return places;
    if (readOnly && section.kind == SectionKind::brief && !section.boxes) {
        // Never placed by hand: the three boxes one under the other, blank ones taking no room.
        double y = kStripHeight;
        for (const QString& key : *keys) {
            TextPlace place = boxPlace(section, key, {}, true);
            // Skipped before y moves on, so a blank box leaves no gap either. With a first shown
            // box 100 high at 34, the next one starts at 144.
            if (blankWords(place.text)) continue;
            const double height = readOnlyHeight(place, width);
            place.rect = QRectF(0, y, width, height);
            y += height + kStackGap;
            places.push_back(place);
        }
        return places;
    }
    const BoxFrames frames = boxFrames(section, board, width, content);
    for (const QString& key : *keys) {
        if (isVideoBoxKey(key)) continue;  // the hero video boxes draw themselves
        const auto frame = frames.find(key);
        if (frame == frames.end()) continue;
        const Rect& f = frame->second;
        TextPlace place = boxPlace(section, key, QRectF(f.minX(), f.minY() + kStripHeight, f.w(), f.h()), readOnly);
        if (readOnly && blankWords(place.text)) continue;
        places.push_back(place);
    }
    return places;
}

Board withRoomForStackedBoxes(const Board& board) {
    Board shown = board;
    for (BoardSection& section : shown.sections) {
        if (section.kind != SectionKind::brief || section.boxes) continue;
        // Sizes are read from the board passed in, so a brief already raised in the copy has no
        // effect on the next one.
        const QSizeF size = sectionSize(section, board);
        double needed = 0;
        // Both the place's bottom and the section's height include the strip, so they compare
        // directly. If all boxes are blank, needed stays 0 and the height is left alone.
        for (const TextPlace& place : of(section, board, size, true)) needed = std::max(needed, place.rect.bottom());
        if (needed > size.height()) section.height = needed;
    }
    return shown;
}

}  // namespace wendle::SectionPlaces
