/*
 * Builds user-facing texts about putting a shot list and its board online, from fixed literals.
 */
#include "WendleModel/Phones/PhoneWords.h"

namespace wendle::PhoneWords {

QString notOnline() {
    return QStringLiteral("The shot list didn't go online. Check this computer is online, then copy the link again.");
}

QString addingBoard() { return QStringLiteral("Adding the board"); }

}  // namespace wendle::PhoneWords
