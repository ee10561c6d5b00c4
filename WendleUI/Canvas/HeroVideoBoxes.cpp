/*
 * Rebuilds the boxes from the board shown: follow works out which box keys a hero or cover section
 * needs, deletes boxes whose key is gone, reuses the others by key and gives each its place,
 * contents and video. A drag of files changes lit_ and runs follow again, while a press finds its
 * box through the scene and passes the change to the model. A dragged box is no longer a child of
 * its section's item, so held_ keeps the box together with its section until letGo, or until
 * follow finds its key gone.
 */
#include "WendleUI/Canvas/HeroVideoBoxes.h"

#include "WendleCore/Layout/BoxLayout.h"
#include "WendleModel/Videos/BoardVideos.h"
#include "WendleModel/Viewport.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/HeroBoxWords.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/HeroVideoBox.h"
#include "WendleUI/Canvas/SectionItem.h"

#include <algorithm>
#include <vector>

namespace wendle {

namespace {

std::vector<HeroVideoBox*> heroBoxesOf(const QGraphicsItem& item) {
    std::vector<HeroVideoBox*> boxes;
    for (QGraphicsItem* child : item.childItems())
        if (auto* box = dynamic_cast<HeroVideoBox*>(child)) boxes.push_back(box);
    return boxes;
}

bool showsHeroVideos(SectionKind kind) { return kind == SectionKind::hero || kind == SectionKind::cover; }

// Null for a held box, which has left its section's item; callers treat that as no section.
const SectionItem* heroBoxSection(const HeroVideoBox& box) { return dynamic_cast<const SectionItem*>(box.parentItem()); }

}  // namespace

HeroVideoBoxes::HeroVideoBoxes(WendleModel& model, BoardScene& scene) : model_(model), scene_(scene) {}

void HeroVideoBoxes::follow() {
    const WendleModel::BoardHandle handle = scene_.shownBoard();
    if (!handle) return;
    const Board& board = *handle;
    const bool readOnly = scene_.readOnly();
    const std::optional<ActiveBox>& active = model_.activeBox();
    for (const BoardSection& stored : board.sections) {
        SectionItem* item = scene_.sectionItem(stored.id);
        if (!item) continue;
        std::map<QString, Rect> frames;
        if (showsHeroVideos(stored.kind)) {
            const QSizeF size = item->frame().size();
            // Frames are laid out in the height below the section's strip, and setPos adds the
            // strip back, so a frame at y 0 starts right under it. A section shorter than the
            // strip gets a content height of 0, not a negative one.
            const double content = std::max(0.0, size.height() - SectionItem::kStrip);
            // The boxes of the board's videos (the empty row's, without any):
            // a stored frame of another video key is no box of this board.
            const BoxFrames all = boxFrames(item->section(), board, size.width(), content);
            for (const QString& key : heroVideoBoxKeys(board))
                if (const auto frame = all.find(key); frame != all.end()) frames.emplace(key, frame->second);
        }
        std::vector<HeroVideoBox*> boxes = heroBoxesOf(*item);
        // The held box is not among the item's children; without this a second box would be made
        // for its key.
        if (held_ && held_->section == stored.id) boxes.push_back(held_->box);
        // Walks a copy, because erase changes boxes during the loop.
        for (HeroVideoBox* old : std::vector(boxes)) {
            if (frames.contains(old->shown().key)) continue;
            // Cleared before the delete, or held_ would point to a deleted box and the next hold
            // or letGo would use it.
            if (held_ && held_->box == old) held_.reset();
            std::erase(boxes, old);
            delete old;
        }
        for (const auto& [key, frame] : frames) {
            HeroVideoBox* shown = nullptr;
            for (HeroVideoBox* b : boxes)
                if (b->shown().key == key) shown = b;
            if (!shown) shown = new HeroVideoBox(item);
            HeroVideoBox::Shown s;
            s.key = key;
            s.size = QSizeF(frame.w(), frame.h());
            if (const auto video = heroVideoOfBox(board, key)) {
                s.video = video->first;
                s.index = video->second;
                s.poster = scene_.printing() ? scene_.still(video->first) : model_.videos().videoPoster(video->first);
            }
            s.cover = stored.kind == SectionKind::cover;
            s.readOnly = readOnly;
            s.printing = scene_.printing();
            // The section is compared as well as the key: keys come from the board, so two hero
            // sections have boxes with the same keys.
            s.picked = !scene_.forClients() && active && !active->typing && active->section == stored.id && active->key == key;
            s.look = scene_.look();
            s.lit = !readOnly && !lit_.isEmpty() && key == lit_;
            // A held box keeps the live frame the drag gave it.
            if (!shown->held()) shown->setPos(frame.minX(), frame.minY() + SectionItem::kStrip);
            std::optional<PlayingVideoItem::Shown> playing;
            if (s.video) {
                // Built before s is moved into show, since it reads the video, size and poster
                // from s.
                playing = PlayingVideoItem::Shown{model_.videos().videoFile(*s.video), s.video->duration, s.size,
                                                  HeroBoxWords::length(s.video->duration), scene_.printing(),
                                                  s.poster, scene_.forClients()};
            }
            shown->show(std::move(s));
            shown->host(std::move(playing), &model_.viewport().pictures());
        }
    }
}

void HeroVideoBoxes::setDragAt(std::optional<QPointF> scenePoint) {
    const HeroVideoBox* box = scenePoint ? boxAt(*scenePoint) : nullptr;
    const QString key = box && !box->shown().readOnly ? box->shown().key : QString();
    // Moves within one box end here, so follow runs only when the key changes.
    if (key == lit_) return;
    lit_ = key;
    follow();
}

std::optional<QUuid> HeroVideoBoxes::sectionAt(QPointF scenePoint) const {
    const HeroVideoBox* box = boxAt(scenePoint);
    const SectionItem* section = box && !box->shown().readOnly ? heroBoxSection(*box) : nullptr;
    if (!section) return std::nullopt;
    return section->section().id;
}

HeroVideoBox* HeroVideoBoxes::boxAt(QPointF scenePoint) const {
    // A playing video and its controls lie inside their box.
    for (QGraphicsItem* item : scene_.items(scenePoint))
        for (QGraphicsItem* up = item; up; up = up->parentItem())
            if (auto* box = dynamic_cast<HeroVideoBox*>(up); box && box->isVisible()) return box;
    return nullptr;
}

// Searches the whole scene and takes the first match; where several sections show the same key,
// the overload with a section tells them apart.
HeroVideoBox* HeroVideoBoxes::box(const QString& key) const {
    for (QGraphicsItem* item : scene_.items())
        if (auto* box = dynamic_cast<HeroVideoBox*>(item); box && box->shown().key == key) return box;
    return nullptr;
}

HeroVideoBox* HeroVideoBoxes::box(const QUuid& section, const QString& key) const {
    if (held_ && held_->section == section && held_->box->shown().key == key) return held_->box;
    const SectionItem* item = scene_.sectionItem(section);
    if (!item) return nullptr;
    for (HeroVideoBox* b : heroBoxesOf(*item))
        if (b->shown().key == key) return b;
    return nullptr;
}

void HeroVideoBoxes::hold(HeroVideoBox& box, const QRectF& frame, bool lifted) {
    if (!held_) {
        // The section can be read only on the first call, while the box is still its child. Later
        // calls go to the box already held.
        const SectionItem* section = heroBoxSection(box);
        if (!section) return;
        held_ = Held{&box, section->section().id};
    }
    held_->box->hold(frame, lifted);
}

void HeroVideoBoxes::letGo() {
    if (!held_) return;
    const Held held = *held_;
    // Cleared before follow, which then finds the box as a plain child of its section and places
    // it by the board's layout.
    held_.reset();
    // Its section went while it was dragged: so does the box.
    if (SectionItem* home = scene_.sectionItem(held.section)) held.box->letGo(home);
    else delete held.box;
    follow();
}

bool HeroVideoBoxes::press(QPointF scenePoint, const std::function<QString()>& chooseMovie) {
    HeroVideoBox* box = boxAt(scenePoint);
    if (!box || box->shown().readOnly) return false;
    const SectionItem* section = heroBoxSection(*box);
    if (!section) return false;
    // Read before the movie is chosen, so the video goes to the board that was pressed. The box is
    // not used again after chooseMovie returns.
    const QUuid board = scene_.board();
    if (!box->isTile()) {
        const QString movie = chooseMovie ? chooseMovie() : QString();
        if (!movie.isEmpty()) model_.videos().startHeroVideo(movie, board);
        return true;
    }
    // The buttons are tested before the tile is picked, since they lie inside it. Their rects are
    // in the box's coordinates, hence the mapping.
    if (box->removeRect().contains(box->mapFromScene(scenePoint))) {
        model_.videos().removeHero(box->shown().index, board);
        return true;
    }
    if (box->findFramesRect().contains(box->mapFromScene(scenePoint))) {
        model_.videos().startVideo(model_.videos().videoFile(*box->shown().video), board, std::nullopt, std::nullopt, true);
        return true;
    }
    // Not typing, which follow requires before it shows the box as picked.
    model_.setActiveBox(ActiveBox{section->section().id, box->shown().key, false});
    return true;
}

}  // namespace wendle
