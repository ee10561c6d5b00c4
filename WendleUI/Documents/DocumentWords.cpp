/*
 * Gives the document viewer's fixed wording, each call returning a string from static data.
 */
#include "WendleUI/Documents/DocumentWords.h"

namespace wendle::DocumentWords {

QString document() { return QStringLiteral("Document"); }
QString done() { return QStringLiteral("Done"); }
QString unreadable() { return QStringLiteral("This document couldn't be read."); }

}  // namespace wendle::DocumentWords
