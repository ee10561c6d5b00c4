/*
 * Holds the wording of the board canvas in one place, each function building its string anew on
 * every call. The board's name prompt, the accessible texts and the empty card's name go through
 * Qt's translation under the context "BoardCanvas", which a translation catalogue must match; the
 * hero video prompt comes from the movie chooser, and the rest are fixed English strings.
 */
#include "WendleUI/Canvas/CanvasWords.h"
#include "WendleUI/Small/MovieChooser.h"

#include <QCoreApplication>

namespace wendle::CanvasWords {

QString nameThisBoard() { return QCoreApplication::translate("BoardCanvas", "Name this board"); }
QString canvasName() { return QCoreApplication::translate("BoardCanvas", "Board"); }
QString canvasHelp() {
    return QCoreApplication::translate("BoardCanvas",
                                       "Tab moves through the cards; arrows nudge the picked cards; Delete removes them.");
}
// The kind is put in after the translation, so a translated sentence may place %1 anywhere. A kind
// named "note" gives "Empty note card".
QString untitledCard(const QString& kind) { return QCoreApplication::translate("BoardCanvas", "Empty %1 card").arg(kind); }

QString buildItYourWay() { return QStringLiteral("Build it your way"); }
QString buildItLines() {
    // The \n splits the hint into two lines; the two adjacent literals join into one string
    // without a gap, hence the space after "to".
    return QStringLiteral("Click anything on the left to add it, or drag it onto the board.\nDouble-click the board to "
                          "write a note. Drop files from the file manager anywhere.");
}
QString heroCardTitle() { return QStringLiteral("Got a hero video? Drop it here."); }
QString heroCardLine() {
    return QStringLiteral("Straight from the file manager, or click to choose one. It plays at the top of the board.");
}
QString heroCardTip() { return QStringLiteral("Click to choose a video (it's only read, never changed)"); }
QString chooseHeroVideo() { return MovieChooser::heroMessage(); }

QString sectionStripTip() {
    return QStringLiteral("Click to pick this section (Delete takes it off), or drag to move it");
}
QString resizeTip() { return QStringLiteral("Drag to resize"); }
QString resizeBoxTip() { return QStringLiteral("Drag to resize this box"); }
QString deleteSection() { return QStringLiteral("Delete Section…"); }
QString stackBoxes() { return QStringLiteral("Stack this section's boxes as usual"); }
QString sectionsBackInRow() { return QStringLiteral("Put sections back in a row"); }

}  // namespace wendle::CanvasWords
