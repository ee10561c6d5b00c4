#pragma once

namespace wendle {

class BoardScene;
class CardItem;
class PlayingVideoItem;
class WendleModel;

// A video card's picture: the video playing over the card's frame, in place
// of the poster its face draws, or, while printing, its still on black.
namespace CardVideo {
// Puts, updates or takes away the playing video of a card as it is now.
void follow(CardItem& item, WendleModel& model, const BoardScene& scene);
// The playing video a card hosts; none for other cards.
PlayingVideoItem* of(const CardItem& item);
}  // namespace CardVideo

}  // namespace wendle
