/*
 * Builds a hit's list identity; the name table is indexed by the kind's enum value, so their
 * orders must match.
 */
#include "WendleModel/Search/SearchHit.h"

namespace wendle {

QString SearchHit::id() const {
    static const char* const names[] = {"card", "picture", "section", "shot", "line", "board"};
    return QString::fromLatin1(names[int(place.kind)]) + u'(' + place.id.toString(QUuid::WithoutBraces).toUpper() +
           QStringLiteral(")|") + kind + u'|' + text;
}

}  // namespace wendle
