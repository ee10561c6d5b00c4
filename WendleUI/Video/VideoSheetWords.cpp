/*
 * Builds the sheet's wording from the values handed in and keeps no state, so the same input gives
 * the same text. Callers also measure with it: GifTag takes its width from gif() and VideoSheet
 * measures fileLine without a name, so a changed sentence can change the layout too.
 */
#include "WendleUI/Video/VideoSheetWords.h"

#include "WendleUI/Canvas/HeroBoxWords.h"

#include "Common/PlatformWords.h"

#include <QStringList>
#include <cmath>

namespace wendle::VideoSheetWords {

QString title() { return QStringLiteral("Add a video"); }

QString fileLine(const QString& name, std::optional<double> seconds) {
    // An empty name still counts as a part, so the separator after it stays: without a length the
    // result is the separator and the closing words, which is the tail VideoSheet measures.
    QStringList parts{name};
    if (seconds) parts << HeroBoxWords::length(*seconds);
    return parts.join(QStringLiteral(" · ")) + QStringLiteral(" · only read, never changed");
}

QString heroTitle() { return QStringLiteral("Hero video"); }

QString heroLine(bool hasHero) {
    return hasHero ? QStringLiteral("Goes in the Hero section, next to the hero that's already there.")
                   : QStringLiteral("Plays at the top of the board, in the Hero section.");
}

QString boardTitle() { return QStringLiteral("On the board"); }

QString boardLine(bool dropped) {
    return dropped ? QStringLiteral("A playing video card, where you dropped it.")
                   : QStringLiteral("A playing video card you can move anywhere.");
}

QString keepingCopy() {
    return QStringLiteral("Keeping a copy, so it still plays if the original is moved, deleted or unplugged…");
}

QString cancel() { return QStringLiteral("Cancel"); }

QString add(VideoPlace place, std::optional<std::pair<int, int>> counts) {
    QStringList parts;
    // No counts and counts of zero read alike: picks stays empty and the place alone decides the
    // words. For the board, 12 and 1 give "Add video + 12 frames + 1 GIF".
    if (counts) {
        const auto [frames, gifs] = *counts;
        if (frames > 0) parts << QStringLiteral("%1 frame%2").arg(frames).arg(frames == 1 ? "" : "s");
        if (gifs > 0) parts << QStringLiteral("%1 GIF%2").arg(gifs).arg(gifs == 1 ? "" : "s");
    }
    const QString picks = parts.join(QStringLiteral(" + "));
    switch (place) {
    case VideoPlace::hero: return picks.isEmpty() ? QStringLiteral("Add as hero") : QStringLiteral("Add hero + ") + picks;
    case VideoPlace::board: return picks.isEmpty() ? QStringLiteral("Add to board") : QStringLiteral("Add video + ") + picks;
    case VideoPlace::frames: return QStringLiteral("Add ") + (picks.isEmpty() ? QStringLiteral("frames") : picks);
    }
    // Reached only for a value outside the three cases above.
    return QStringLiteral("Add");
}

QString framesTitle() { return QStringLiteral("Find the best frames"); }
QString findFrames() { return QStringLiteral("Find the best frames"); }

QString findFramesNote() {
    // 24 and 12 are plain text here, as is the 12 in bestTicked; if the search comes to tick
    // another number, both sentences have to change.
    return QStringLiteral("Optional. Pulls a sharp frame from each scene (24 or more) and ticks the best 12. Add as many "
                          "as you like.");
}

QString searchPhase(double progress) {
    return progress < 0.7 ? QStringLiteral("Finding scene cuts…") : QStringLiteral("Picking the sharpest frames…");
}

QString searchPrivacy() { return QStringLiteral("This happens on your %1. Nothing is uploaded.").arg(PlatformWords::computer); }

QString frameCounts(int frames, int ticked) { return QStringLiteral("%1 frames · %2 ticked").arg(frames).arg(ticked); }
QString bestTicked() { return QStringLiteral("The best 12 are ticked. Tick any others you want"); }
QString gifLegend() { return QStringLiteral("Also make that moment a 1.6-second moving loop"); }
QString gif() { return QStringLiteral("GIF"); }
// Names what the click will do, not the present state.
QString tickAll(bool allTicked) { return allTicked ? QStringLiteral("Untick all") : QStringLiteral("Tick all"); }
QString noGifs() { return QStringLiteral("No GIFs"); }

QString makingLoops(int loops) {
    return QStringLiteral("Making %1 GIF loop%2 on this %3…").arg(loops).arg(loops == 1 ? "" : "s").arg(PlatformWords::computer);
}

QString sceneCaption(int position, double seconds) {
    // Times that are not finite, are negative or reach 1e12 become 0, since casting a double that
    // long long cannot hold is undefined.
    const long long whole = std::isfinite(seconds) && seconds >= 0 && seconds < 1e12 ? static_cast<long long>(seconds) : 0;
    // Position 3 at 125.9 seconds gives "Scene 4 · 2:05": the fraction is dropped and the seconds
    // padded to two digits. Hours are not split off, so 3725 seconds reads 62:05.
    return QStringLiteral("Scene %1 · %2:%3").arg(position + 1).arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString tickTip(bool ticked) {
    return ticked ? QStringLiteral("Leave this frame out") : QStringLiteral("Add this frame as a picture");
}

QString gifTip(bool looped) {
    return looped ? QStringLiteral("Don't make a GIF here") : QStringLiteral("Also make a 1.6-second moving GIF from this moment");
}

}  // namespace wendle::VideoSheetWords
