/*
 * Defines the logging category that BoardPaper's write warnings go to.
 */
#include "WendleUI/Printing/PrintingLog.h"

namespace wendle {

Q_LOGGING_CATEGORY(lcPrinting, "wendle.printing")

}  // namespace wendle
