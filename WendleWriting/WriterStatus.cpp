/*
 * Maps each writer status to a fixed sentence for the user, with no state and no lookup beyond one
 * switch.
 */
#include "WendleWriting/WriterStatus.h"

namespace wendle {

QString message(WriterStatus status) {
    // Without a default case, compilers that check enum switches can warn when a new status has no
    // sentence.
    switch (status) {
    case WriterStatus::ready: return QStringLiteral("Ready");
    case WriterStatus::notSetUp:
        return QStringLiteral("No writer is set up. In Settings, Writing, give the address of a language-model server on "
                              "this computer. Nothing is sent anywhere else.");
    case WriterStatus::notOnThisComputer:
        return QStringLiteral("Veskar Wendle writes only with a server on this computer, and that address isn't on it.");
    case WriterStatus::notAnswering:
        return QStringLiteral("The writing server on this computer isn't answering. Start it, or wait until its model has "
                              "loaded, then try again.");
    }
    // Reached only by a value outside the four named statuses; gives a null QString.
    return {};
}

}  // namespace wendle
