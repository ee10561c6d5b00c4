/*
 * Defines the logging category that the spelling code reports under.
 */
#include "WendleUI/Spelling/SpellingLog.h"

namespace wendle {

Q_LOGGING_CATEGORY(lcSpelling, "wendle.spelling")

}  // namespace wendle
