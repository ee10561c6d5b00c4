#include "WendleUI/Canvas/HeroBoxWords.h"

#include "WendleModel/Videos/VideoControl.h"

#include <QKeySequence>

namespace wendle::HeroBoxWords {

QString badge(std::size_t index) { return QStringLiteral("Hero %1").arg(index + 1, 2, 10, QLatin1Char('0')); }

// As the board's videos write every time: a damaged file's claim of a length
// past any whole count of seconds reads as no negative text.
QString length(double seconds) { return VideoControl::minutesSecondsText(seconds); }

QString dropTitle(bool cover) {
    return cover ? QStringLiteral("Drop a cover video or image") : QStringLiteral("Drop your hero video");
}

QString dropLine() { return QStringLiteral("Straight from the file manager, or click to choose one. It plays here."); }

QString dropTip() { return QStringLiteral("Click to choose a video (it's only read, never changed)"); }

QString tileTip() {
    return QStringLiteral("Click to pick it. Delete takes it off the board (%1 brings it back); Space plays or pauses it.")
        .arg(QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText));
}

QString removeTip() { return QStringLiteral("Take the video off the board (the file isn't touched)"); }

QString findFrames() { return QStringLiteral("Find frames"); }
QString findFramesTip() { return QStringLiteral("Pull the best frame from each scene onto the board"); }

}  // namespace wendle::HeroBoxWords
