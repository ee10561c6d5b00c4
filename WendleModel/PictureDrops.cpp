#include "WendleModel/PictureDrops.h"

#include "WendleCore/Layout/GroupSteps.h"
#include "WendleCore/Layout/SectionFrames.h"
#include "WendleCore/Layout/SectionTiles.h"
#include "WendleModel/FileKinds.h"
#include "WendleModel/Videos/BoardVideos.h"
#include "WendleModel/WendleModel.h"
#include "WendleModel/WendleWords.h"

#include <algorithm>
#include <cmath>

namespace wendle {

namespace {

// The first mosaic section whose frame holds the point, in board order.
const BoardSection* mosaicAt(const Board& board, Point at) {
    const SectionFrameMap frames = sectionFrames(board.sections, board);
    for (const BoardSection& section : board.sections)
        if (isMosaic(section.kind) && frames.contains(section.id) && frames.value(section.id).contains(at))
            return &section;
    return nullptr;
}

// The picture of the section whose tile holds the point; none on a gap, an
// empty slot or the title strip.
std::optional<QUuid> pictureAt(const Board& board, const BoardSection& section, Point at) {
    const Rect frame = sectionFrames(board.sections, board).value(section.id);
    const QSizeF content(frame.w(), std::max(0.0, frame.h() - SectionTiles::kStrip));
    const QPointF inside(at.x - frame.minX(), at.y - frame.minY() - SectionTiles::kStrip);
    const std::vector<QRectF> tiles = SectionTiles::frames(section, content);
    for (std::size_t i = 0; i < tiles.size() && i < section.items.size(); ++i)
        if (tiles[i].contains(inside)) return section.items[i].id;
    return std::nullopt;
}

}  // namespace

void PictureDrops::dropPicture(WendleModel& model, const QUuid& picture, Point at, const QUuid& boardId) {
    const WendleModel::BoardHandle board = model.boardHandle(boardId);
    if (!board) return;
    const auto place = BoardPictures::locatePicture(picture, *board);
    if (!place) return;
    if (model.shots().pictureToShot(board->sections[place->first].items[place->second], at, boardId)) return;
    const BoardSection* target = mosaicAt(*board, at);
    if (!target) return pictureToCard(model, picture, at, boardId);
    if (target->id != board->sections[place->first].id) return model.pictures().movePicture(picture, target->id, boardId);
    if (const auto other = pictureAt(*board, *target, at); other && *other != picture)
        model.pictures().swapPictures(picture, *other, boardId);
}

void PictureDrops::pictureToCard(WendleModel& model, const QUuid& picture, Point at, const QUuid& boardId) {
    const QUuid card = QUuid::createUuid();
    bool made = false;
    model.clearLastRecord();
    model.update(boardId, [&](Board& b) {
        const auto place = BoardPictures::locatePicture(picture, b);
        if (!place) return;
        auto& items = b.sections[place->first].items;
        const MediaItem item = items[place->second];
        items.erase(items.begin() + std::ptrdiff_t(place->second));
        const double aspect = std::isfinite(item.aspect) && item.aspect > 0 ? item.aspect : 1;
        const double width = cardWidth(aspect);
        FreeCard free = GroupSteps::imageCard(card, at.x - width / 2, at.y - width / aspect / 2, width, item);
        free.z = b.nextZ();
        b.free.push_back(free);
        made = true;
    });
    // A card let go near the board's top or left edge would reach past it, off the canvas.
    model.growIfNeeded(boardId);
    if (!made || !model.board(boardId)) return;
    model.setMarked({});
    model.setEditing(std::nullopt);
    model.setSelection(card);
}

void PictureDrops::tileDrop(WendleModel& model, const DroppedItems& items, const QUuid& picture, const QUuid& board) {
    if (items.picture) return model.pictures().swapPictures(*items.picture, picture, board);
    // A picture takes no document: those dropped on it are said, not passed over.
    const auto documents = std::count_if(items.urls.begin(), items.urls.end(),
                                         [](const QUrl& url) { return FileKinds::isFile(url, FileKinds::Kind::document); });
    if (documents > 0) model.setProblem(WendleWords::documentsNotOnPicture(std::size_t(documents)));
    for (const QUrl& url : items.urls) {
        if (!FileKinds::isFile(url, FileKinds::Kind::movie)) continue;
        // A video job, nothing else taken; not dropped at a board point, so the
        // card (on a board with a hero video) cascades from the camera.
        model.videos().startVideo(url.toLocalFile(), board, std::nullopt, std::nullopt);
        return;
    }
    for (const QUrl& url : items.urls) {
        if (!FileKinds::isFile(url, FileKinds::Kind::photo)) continue;
        model.pictures().replacePicture(picture, url.toLocalFile(), board);
        return;
    }
    if (items.images.isEmpty()) return;
    if (const auto section = model.sections().sectionHolding(picture, board)) model.pictures().addPhotos({}, items.images, board, section);
}

void PictureDrops::setCaption(WendleModel& model, const QString& text, const QUuid& picture, const QUuid& board) {
    const QString trimmed = text.trimmed();
    model.clearLastRecord();
    model.update(board, [&](Board& b) {
        const auto place = BoardPictures::locatePicture(picture, b);
        if (!place) return;
        auto& caption = b.sections[place->first].items[place->second].caption;
        if (trimmed.isEmpty()) caption.reset();
        else caption = trimmed;
    });
}

void PictureDrops::setCover(WendleModel& model, const QUuid& picture, const QUuid& board) {
    model.clearLastRecord();
    model.update(board, [&](Board& b) {
        // Any picture the board shows, in a section or on a card (the viewer offers both).
        const std::vector<MediaItem> shown = b.allMedia();
        if (std::any_of(shown.begin(), shown.end(), [&](const MediaItem& m) { return m.id == picture; })) b.cover = picture;
    });
}

void PictureDrops::removePicture(WendleModel& model, const QUuid& picture, const QUuid& board) {
    if (!model.boardHandle(board)) return;
    model.pictures().removePicture(picture, board);
    // The pick lets go of what left the board.
    model.setSelection(std::nullopt);
    model.setEditing(std::nullopt);
    model.setMarked({});
}

}  // namespace wendle
