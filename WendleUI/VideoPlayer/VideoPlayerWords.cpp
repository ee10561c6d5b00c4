/*
 * Holds the player's fixed English sentences as functions returning QString, so that wording is
 * changed here and not where it is shown.
 */
#include "WendleUI/VideoPlayer/VideoPlayerWords.h"

namespace wendle::VideoPlayerWords {

QString play() { return QStringLiteral("Play"); }
QString soundOn() { return QStringLiteral("Turn the sound on"); }
QString soundOff() { return QStringLiteral("Turn the sound off"); }
QString barPlay() { return QStringLiteral("Play (Space when it's picked)"); }
QString barPause() { return QStringLiteral("Pause (Space when it's picked)"); }
QString track() { return QStringLiteral("Drag to find a moment"); }
QString missingTitle() { return QStringLiteral("Veskar Wendle can't find this video."); }
QString missingLine() {
    // The compiler joins the two literals into one sentence; the space before the closing quote of
    // the first keeps the words apart.
    return QStringLiteral("If it's on a card or drive, plug it in and open this board: Veskar Wendle then keeps its own "
                          "copy. If it was deleted, add it again.");
}
QString unplayableTitle() { return QStringLiteral("This video can't be played."); }
QString unplayableLine() { return QStringLiteral("This may be due to the video's file type. MP4 or MOV works best."); }
// "Beach" and "0:42" give "Beach · 0:42"; an empty length still leaves the separator.
QString cardLabel(const QString& name, const QString& length) { return name + QStringLiteral(" · ") + length; }

}  // namespace wendle::VideoPlayerWords
