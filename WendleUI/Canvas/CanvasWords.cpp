#include "WendleUI/Canvas/CanvasWords.h"

#include <QCoreApplication>

namespace wendle::CanvasWords {

QString nameThisBoard() { return QCoreApplication::translate("BoardCanvas", "Name this board"); }
QString canvasName() { return QCoreApplication::translate("BoardCanvas", "Board"); }
QString canvasHelp() {
    return QCoreApplication::translate("BoardCanvas",
                                       "Tab moves through the cards; arrows nudge the picked cards; Delete removes them.");
}
QString untitledCard(const QString& kind) { return QCoreApplication::translate("BoardCanvas", "Empty %1 card").arg(kind); }

}  // namespace wendle::CanvasWords
