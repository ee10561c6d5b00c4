#include "VeskarUI/Kit/TitleText.h"

namespace Texts {

namespace {

// The characters that would break a title's one line or open a menu item's key column.
bool breaksTheLine(QChar c) {
    switch (c.unicode()) {
    case u'\t': case u'\n': case u'\v': case u'\f': case u'\r':
    case 0x0085: case 0x2028: case 0x2029:
        return true;
    default:
        return false;
    }
}

}  // namespace

QString titleText(const QString& text) {
    QString title;
    title.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'&') title += QStringLiteral("&&");
        else title += breaksTheLine(c) ? QChar(u' ') : c;
    }
    return title;
}

QString readTitle(const QString& title) {
    QString read;
    for (qsizetype i = 0; i < title.size(); ++i) {
        if (title[i] == u'&' && i + 1 < title.size()) ++i;
        read += title[i];
    }
    return read;
}

}  // namespace Texts
