#pragma once
#include <QString>

namespace wendle {

// The sentences of the hero-video boxes on a hero or cover section.
namespace HeroBoxWords {

// "Hero 01" for the first video.
QString badge(std::size_t index);
// A length as minutes and seconds, "1:23"; minutes are not capped.
QString length(double seconds);
QString dropTitle(bool cover);
QString dropLine();
QString dropTip();
QString tileTip();
QString removeTip();
QString findFrames();
QString findFramesTip();

}  // namespace HeroBoxWords

}  // namespace wendle
