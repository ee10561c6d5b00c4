/*
 * Keeps a card's playing video in step with the card. No pointer to the video is stored: it is
 * looked up among the card item's children on each call, then created, refreshed or deleted to
 * suit, so follow can be repeated freely.
 */
#include "WendleUI/Canvas/CardVideo.h"

#include "WendleModel/Videos/BoardVideos.h"
#include "WendleModel/Videos/VideoControl.h"
#include "WendleModel/Viewport.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/VideoPlayer/PlayingVideoItem.h"
#include "WendleUI/VideoPlayer/VideoPlayerWords.h"

#include <algorithm>

namespace wendle::CardVideo {

PlayingVideoItem* of(const CardItem& item) {
    for (QGraphicsItem* child : item.childItems())
        if (auto* video = dynamic_cast<PlayingVideoItem*>(child)) return video;
    return nullptr;
}

void follow(CardItem& item, WendleModel& model, const BoardScene& scene) {
    const FreeCard& card = item.card();
    PlayingVideoItem* video = of(item);
    if (card.kind != FreeKind::video || !card.video) {
        // There may be no video yet, and deleting null does nothing. Otherwise the item's
        // destructor takes it out of its parent and scene.
        delete video;
        return;
    }
    if (!video) video = new PlayingVideoItem(&item, &model.viewport().pictures());
    const HeroVideo& shown = *card.video;
    const bool printing = scene.printing();
    PlayingVideoItem::Shown s;
    s.file = model.videos().videoFile(shown);
    s.length = shown.duration;
    // The height comes from the video's shape: 320 wide at 16:9 gives 180.
    s.size = QSizeF(card.width, card.width / shown.shownAspect());
    s.label = VideoPlayerWords::cardLabel(shown.name, VideoControl::minutesSecondsText(shown.duration));
    s.printing = printing;
    // Printed, the still; playing, the poster until the first picture.
    s.still = printing ? scene.still(shown) : model.videos().videoPoster(shown);
    s.fixedZoom = scene.forClients();
    video->show(std::move(s));
}

}  // namespace wendle::CardVideo
