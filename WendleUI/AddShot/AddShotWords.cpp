/*
 * Supplies the wording of the add-shot sheet and its photo well as functions without state,
 * callable in any order. Most return a fixed text; the rest fit a number, title, file patterns or
 * shot choices into one.
 */
#include "WendleUI/AddShot/AddShotWords.h"

#include "WendleModel/Pictures/PhotoIntake.h"

namespace wendle::AddShotWords {

QString title() { return QStringLiteral("Add a shot"); }
QString toScene(int number, const QString& sceneTitle) {
    // The title goes in last: `arg` fills the lowest-numbered marker present, so a "%1" typed in a
    // title is not mistaken for the number's place.
    return QStringLiteral("To Scene %1 · %2").arg(number).arg(sceneTitle);
}
QString whatsTheShot() { return QStringLiteral("What's the shot?"); }
QString summaryPlaceholder() { return QStringLiteral("e.g. Runner laces up on the kerb"); }
QString scene() { return QStringLiteral("Scene"); }
QString sceneChip(int number) { return QStringLiteral("Scene %1").arg(number); }
QString framing() { return QStringLiteral("Framing"); }
QString framingHelp() { return QStringLiteral("how much of the person or scene fills the frame"); }
QString movement() { return QStringLiteral("Movement"); }
QString frame() { return QStringLiteral("Frame"); }
QString fromTheBoard() { return QStringLiteral("From the board"); }
QString upload() { return QStringLiteral("Upload"); }
QString generateLater() { return QStringLiteral("Generate · later"); }
QString generateTip() {
    return QStringLiteral("Describe the shot and get a reference frame in your board's look. Coming later.");
}
QString noPictures() { return QStringLiteral("No pictures on the board yet. Upload one instead."); }
// Shown while no photo is held; AddShotWell::setPhoto swaps it with chooseAnother() as a photo
// comes or goes.
QString choosePhoto() { return QStringLiteral("Choose a photo or still…"); }
QString chooseAnother() { return QStringLiteral("Choose another…"); }
QString orDropOne() { return QStringLiteral("Or drop one here"); }
QString chooseCaption() {
    return QStringLiteral("Choose a frame. It's copied into Veskar Wendle; the original isn't touched.");
}
// The file dialog reads the wildcards between the parentheses; PhotoIntake supplies them, so the
// list of extensions is not kept here.
QString pictureFilter() { return QStringLiteral("Pictures (%1)").arg(PhotoIntake::chooserPatterns()); }
QString cancel() { return QStringLiteral("Cancel"); }
QString addShot() { return QStringLiteral("Add shot"); }
QString footer(Framing framing, Movement movement) { return name(framing) + QStringLiteral(" · ") + name(movement); }

}  // namespace wendle::AddShotWords
