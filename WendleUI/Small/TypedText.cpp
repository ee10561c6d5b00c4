/*
 * Turns a document's raw text into typed text by replacing only its paragraph separators.
 */
#include "WendleUI/Small/TypedText.h"

#include <QTextDocument>

namespace wendle {

QString typedText(const QTextDocument& document) {
    QString text = document.toRawText();
    for (QChar& c : text)
        if (c == QChar::ParagraphSeparator) c = u'\n';
    return text;
}

}  // namespace wendle
