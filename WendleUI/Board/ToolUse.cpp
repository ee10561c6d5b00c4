/*
 * Turns an add bar tag into a change to the model by two routes: useTool() applies it at a board
 * point, clickTool() without one. Both try the tags that behave in their own way first and look
 * the rest up as a card kind, so the order of the checks matters. Only useTool() handles preset
 * sections. Choosing a movie or a colour goes through the callbacks in Reach, and an unset
 * callback skips that step.
 */
#include "WendleUI/Board/ToolUse.h"

#include "WendleModel/Cards/BoardCards.h"
#include "WendleModel/Lines/BoardLines.h"
#include "WendleModel/Sections/BoardSections.h"
#include "WendleModel/WendleModel.h"

#include <QUrl>

namespace wendle::ToolUse {

namespace {

void startVideo(std::optional<Point> at, WendleModel& model, const QUuid& board, const Reach& reach) {
    // An unset chooseMovie gives the same empty path as a cancelled choice, and both end before
    // the model is touched.
    const QString movie = reach.chooseMovie ? reach.chooseMovie() : QString();
    if (movie.isEmpty()) return;
    // Placed at a point, the movie is dropped there; chosen from a click it has none.
    if (!at) {
        model.videos().startVideo(movie, board, std::nullopt, std::nullopt);
        return;
    }
    model.drops().dropOnCanvas({QUrl::fromLocalFile(movie)}, {}, *at, board);
}

}  // namespace

// The table is built on the first call and shared by later ones, so the returned reference stays
// good.
const std::array<Tool, 13>& tools() {
    static const std::array<Tool, 13> table{{
        {FreeKind::note, "note.text", "note", false},
        {FreeKind::heading, "textformat.size", "heading", false},
        {FreeKind::image, "photo", "image", false},
        {std::nullopt, "film", "video", false},
        {FreeKind::link, "link", "link", false},
        {FreeKind::column, "rectangle.split.3x1", "column", false},
        {std::nullopt, "arrow.up.right", "line", false},
        {FreeKind::place, "mappin.and.ellipse", "place", true},
        {FreeKind::talent, "person.crop.rectangle", "talent", false},
        {FreeKind::list, "checklist", "list", false},
        {FreeKind::shot, "film.stack", "shot", false},
        {FreeKind::swatch, "eyedropper", "swatch", false},
        {FreeKind::board, "rectangle.on.rectangle", "board", true},
    }};
    return table;
}

void useTool(const QString& tag, Point at, WendleModel& model, const QUuid& board, const Reach& reach) {
    if (tag == QLatin1String("video")) return startVideo(at, model, board, reach);
    if (tag == QLatin1String("line")) return model.lines().setLineMode(true);
    if (tag == QLatin1String("image")) {
        model.drops().pickImages(board);
        return;
    }
    static const QString kPreset = QStringLiteral("preset:");
    if (tag.startsWith(kPreset)) {
        // An unknown preset name adds nothing, and the return below keeps it from being tried as a
        // card kind. A drop at (100, 100) puts the section at (60, 80).
        if (const auto kind = sectionKindFromName(tag.mid(kPreset.size()))) model.sections().addPreset(*kind, Point{at.x - 40, at.y - 20}, board);
        return;
    }
    if (tag == QLatin1String("swatch")) {
        const QUuid card = model.cards().addCard(FreeKind::swatch, at, board, std::nullopt, false);
        // The card has to exist first, as the panel is opened for its id; a null id leaves nothing
        // to colour.
        if (reach.chooseColour && !card.isNull()) reach.chooseColour(card, board);
        return;
    }
    if (const auto kind = freeKindFromName(tag)) model.cards().addCard(*kind, at, board, std::nullopt, true);
}

void clickTool(const QString& tag, WendleModel& model, const QUuid& board, const Reach& reach) {
    if (tag == QLatin1String("video")) return startVideo(std::nullopt, model, board, reach);
    // Sets the opposite of the current mode, so a second click leaves line mode, while useTool()
    // only turns it on.
    if (tag == QLatin1String("line")) return model.lines().setLineMode(!model.lines().lineMode());
    if (tag == QLatin1String("image")) {
        model.drops().pickImages(board);
        return;
    }
    if (const auto kind = freeKindFromName(tag)) model.cards().addCard(*kind, std::nullopt, board, std::nullopt, true);
}

}  // namespace wendle::ToolUse
