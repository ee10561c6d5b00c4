#include "WendleUI/Video/VideoSheetWords.h"

#include "WendleUI/Canvas/HeroBoxWords.h"

#include <QStringList>

namespace wendle::VideoSheetWords {

QString title() { return QStringLiteral("Add a video"); }

QString fileLine(const QString& name, std::optional<double> seconds) {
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

QString add(VideoPlace place) {
    return place == VideoPlace::hero ? QStringLiteral("Add as hero") : QStringLiteral("Add to board");
}

}  // namespace wendle::VideoSheetWords
