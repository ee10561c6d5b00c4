#include "WendleUI/Small/PlainPaste.h"

#include <QGraphicsTextItem>
#include <QMetaObject>

namespace wendle {

void keepPastesPlain(QGraphicsTextItem& item) {
    // The item's text control, made with its document, is the child that
    // decides what a paste or a drop inserts.
    item.document();
    for (QObject* child : item.children())
        if (child->metaObject()->indexOfProperty("acceptRichText") >= 0) child->setProperty("acceptRichText", false);
}

}  // namespace wendle
