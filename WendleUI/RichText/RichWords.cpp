/*
 * Looks the placeholder up in the translations on each call.
 */
#include "WendleUI/RichText/RichWords.h"

#include <QCoreApplication>

namespace wendle::RichWords {

QString typeSomething() { return QCoreApplication::translate("RichWords", "Type something\u2026"); }

}  // namespace wendle::RichWords
