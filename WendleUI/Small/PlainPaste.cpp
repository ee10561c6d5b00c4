#include "WendleUI/Small/PlainPaste.h"

#include <QGraphicsTextItem>
#include <QMetaObject>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace wendle {

void keepPastesPlain(QGraphicsTextItem& item) {
    // The item's text control, made with its document, is the child that
    // decides what a paste or a drop inserts.
    item.document();
    for (QObject* child : item.children())
        if (child->metaObject()->indexOfProperty("acceptRichText") >= 0) child->setProperty("acceptRichText", false);
}

namespace {

bool isBreak(QChar c) {
    switch (c.unicode()) {
    case u'\n': case u'\r': case u'\v': case u'\f': case 0x0085: case 0x2028: case 0x2029: return true;
    default: return false;
    }
}

}  // namespace

void keepOnOneLine(QGraphicsTextItem& item) {
    QTextDocument* document = item.document();
    QObject::connect(document, &QTextDocument::contentsChanged, &item, [document] {
        const QString first = document->firstBlock().text();
        if (document->blockCount() <= 1 && std::none_of(first.cbegin(), first.cend(), isBreak)) return;
        // From the end, so the places still to look at stay where they are;
        // each run of breaks (a CR LF, an empty line) becomes one space, in
        // the step of the edit that brought them.
        QTextCursor cursor(document);
        cursor.joinPreviousEditBlock();
        for (int at = document->characterCount() - 2; at >= 0; --at) {
            if (!isBreak(document->characterAt(at))) continue;
            const int end = at + 1;
            while (at > 0 && isBreak(document->characterAt(at - 1))) --at;
            cursor.setPosition(at);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            cursor.insertText(QStringLiteral(" "));
        }
        cursor.endEditBlock();
    });
}

}  // namespace wendle
