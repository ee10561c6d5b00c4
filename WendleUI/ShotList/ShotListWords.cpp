/*
 * Builds the texts the Shots tab shows: many are fixed literals returned as QString, the rest join
 * counts, a scene's number or a shot's details into one line. The functions keep no state and can
 * be called in any order. Scene indexes come in from zero and are shown from one. The joined lines
 * share one helper for plurals and one divider, so a change to either reaches several texts at
 * once.
 */
#include "WendleUI/ShotList/ShotListWords.h"

#include "WendleUI/AddShot/AddShotWords.h"

#include <QStringList>

namespace wendle::ShotListWords {

namespace {
// Adds an s for every count but one: 0 gives "0 shots", 1 gives "1 shot" and 3 gives "3 shots". It
// suits only nouns whose plural is a bare s, and the noun must be Latin-1 text.
QString plural(std::size_t n, const char* one) {
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(one) + (n == 1 ? QString() : QStringLiteral("s"));
}
// The divider carries a space on both sides, so it belongs between two parts and not at the end of
// a text.
const QString kDot = QStringLiteral(" \u00B7 ");
}  // namespace

QString shotList() { return QStringLiteral("Shot list"); }
// Each noun follows its own count: 12, 1 and 4 give "12 shots · 1 scene · 4 done". The done count
// has no noun, so it skips plural.
QString counts(std::size_t shots, std::size_t scenes, std::size_t done) {
    return plural(shots, "shot") + kDot + plural(scenes, "scene") + kDot + QString::number(done) + QStringLiteral(" done");
}
QString table() { return QStringLiteral("Table"); }
QString storyboard() { return QStringLiteral("Storyboard"); }
QString addShot() { return QStringLiteral("Add shot"); }
QString addScene() { return QStringLiteral("Add scene"); }
QString copyAsCsv() { return QStringLiteral("Copy as CSV"); }
QString copied() { return QStringLiteral("Copied"); }
QString copyHelp() {
    return QStringLiteral("Copies the shot list to paste into LibreOffice Calc, Excel or Google Sheets");
}
QString noShotListYet() { return QStringLiteral("No shot list yet"); }
QString emptyHelp() {
    return QStringLiteral("Add shots here, or add a Shot card on the board. They're the same shots.");
}
QString addAShot() { return QStringLiteral("Add a shot"); }
QString addAScene() { return QStringLiteral("Add a scene"); }
QString addAShotToScene(int index) { return QStringLiteral("Add a shot to Scene ") + QString::number(index + 1); }
QString noShotsInScene() { return QStringLiteral("No shots in this scene yet."); }
QString removeSceneTitle() { return QStringLiteral("Remove this scene?"); }
QString removeSceneMessage() {
    return QStringLiteral("Its shots come off the shot list too. You can undo this (Ctrl+Z).");
}
// A scene with one shot reads "Remove scene and 1 shot", as the ending comes from plural.
QString removeSceneAnd(std::size_t shots) { return QStringLiteral("Remove scene and ") + plural(shots, "shot"); }
QString cancel() { return QStringLiteral("Cancel"); }

// The dot is part of the literal here because kDot would leave a space at the end of the label.
QString sceneNumber(int index) { return QStringLiteral("Scene ") + QString::number(index + 1) + QStringLiteral(" \u00B7"); }
QString titlePlaceholder() { return QStringLiteral("Name"); }
QString location() { return QStringLiteral("Location"); }
QString dayPlaceholder() { return QStringLiteral("Day, e.g. Wed 18 Nov"); }
QString doneOf(std::size_t done, std::size_t total) {
    return QString::number(done) + QStringLiteral(" of ") + QString::number(total) + QStringLiteral(" done");
}
QString sceneMenu() { return QStringLiteral("Scene"); }
QString groupBySetup() { return QStringLiteral("Group shots by setup"); }
QString removeScene() { return QStringLiteral("Remove scene\u2026"); }

QString dragToMove() { return QStringLiteral("Drag to move"); }
QString moveShot() { return QStringLiteral("Move shot"); }
QString pickHelp() { return QStringLiteral("Click to pick this shot (Delete takes it off)"); }
QString whatsTheShot() { return AddShotWords::whatsTheShot(); }
QString dash() { return QStringLiteral("\u2014"); }
QString lengthPlaceholder() { return QStringLiteral("0:00"); }
QString setupHelp() {
    return QStringLiteral("The camera or lighting setup (A, B\u2026): shots in one setup are shot together");
}
QString dropAFrame() { return QStringLiteral("Drop a frame"); }
QString frameWell() { return QStringLiteral("Frame"); }
QString cropHelp() { return QStringLiteral("Crop: pick the part of the photo to use"); }
// Framing, movement and lens come first, in that order, and the frame rate last.
QString detail(const Shot& shot) {
    QStringList parts{wendle::name(shot.framing), wendle::name(shot.movement), shot.lens};
    // The rate is compared as text, not as a number: "25" is left out, while "25.0" would be
    // shown.
    if (!shot.fps.isEmpty() && shot.fps != QStringLiteral("25")) parts << shot.fps + QStringLiteral(" fps");
    // Empty parts must go before the join, or a missing lens would leave two dividers side by
    // side. A null QString equals an empty one, so this drops both kinds.
    parts.removeAll(QString());
    return parts.join(kDot);
}

QString markShot() { return QStringLiteral("Mark shot"); }
QString markNotShot() { return QStringLiteral("Mark not shot"); }
QString must() { return QStringLiteral("Must"); }
QString mustOnHelp() { return QStringLiteral("A must-have. Click to make it optional."); }
QString mustOffHelp() { return QStringLiteral("Mark as a must-have"); }
QString makeOptional() { return QStringLiteral("Make optional"); }
QString markMustHave() { return QStringLiteral("Mark as must-have"); }
QString deleteShot() { return QStringLiteral("Delete Shot"); }

QString progress(std::size_t done, std::size_t total) {
    return QString::number(done) + QStringLiteral(" of ") + QString::number(total) +
           (done == total ? QStringLiteral(" done \u00B7 that's a wrap") : QStringLiteral(" done"));
}
QString sharedToPhones() { return QStringLiteral("Shared to phones"); }
QString sharedHelp() { return QStringLiteral("Ticks made on the phones come back here"); }

QString columnTitle(std::size_t position) {
    // The order is that in which ShotRow lays out its cells, so an entry put in or taken out here
    // shifts every title after it. The handle and tick columns come first and have blank titles.
    static const char* const titles[] = {"",      "",         "#",    "Frame", "Description", "Framing", "Angle",
                                         "Movement", "Lens",  "FPS",  "Length", "Audio",     "Talent",  "Setup"};
    // There are 14 titles, so positions 0 to 13 are looked up, and 14 or more gives a null string
    // instead of reading past the array.
    return position < std::size(titles) ? QString::fromLatin1(titles[position]) : QString();
}

}  // namespace wendle::ShotListWords
