/*
 * Supplies the picture tiles' wording, looked up anew at each call so that it follows the
 * translator installed at that moment.
 */
#include "WendleUI/Canvas/TileWords.h"

#include <QCoreApplication>
#include <cmath>

namespace wendle::TileWords {

namespace {

// The context string is part of the lookup key; changing it would orphan existing translations.
QString t(const char* text) { return QCoreApplication::translate("PictureTile", text); }

}  // namespace

QString gif() { return QStringLiteral("GIF"); }

QString time(double seconds) {
    // Non-finite and negative values become 0 before the cast, which could not represent them all.
    // 125.9 gives "02:05", and an hour gives "60:00".
    const long long whole = std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(seconds) : 0;
    return QStringLiteral("%1:%2").arg(whole / 60, 2, 10, QLatin1Char('0')).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString coverTip() { return t("The cover on Home"); }
QString removeTip() { return t("Remove this picture (Ctrl+Z to undo)"); }
QString viewFullSize() { return t("View full size"); }
QString makeShot() { return t("Make shot"); }
QString setAsCover() { return t("Set as cover"); }
QString addCaption() { return t("Add caption…"); }
QString editCaption() { return t("Edit caption…"); }
QString cropAndTurn() { return t("Crop and turn…"); }
QString takeColours() { return t("Take colours"); }
QString remove() { return t("Remove"); }
QString caption() { return t("Caption"); }

}  // namespace wendle::TileWords
