#include "WendleUI/Small/PlainPaste.h"

#include <QClipboard>
#include <QGraphicsTextItem>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QRegularExpression>
#include <QTextCursor>

namespace wendle {

void keepPastesPlain(QGraphicsTextItem& item) {
    // The item's text control, made with its document, is the child that
    // decides what a paste or a drop inserts.
    item.document();
    for (QObject* child : item.children())
        if (child->metaObject()->indexOfProperty("acceptRichText") >= 0) child->setProperty("acceptRichText", false);
}

bool pasteOnOneLine(QGraphicsTextItem& item, const QKeyEvent& event) {
    if (!event.matches(QKeySequence::Paste)) return false;
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|[\\n\\r\\v\\f\\x{0085}\\x{2028}\\x{2029}]"));
    QString text = QGuiApplication::clipboard()->text();
    text.replace(breaks, QStringLiteral(" "));
    QTextCursor cursor = item.textCursor();
    cursor.insertText(text);
    item.setTextCursor(cursor);
    return true;
}

}  // namespace wendle
