/*
 * Holds the single definition of the logging category that the header only declares.
 */
#include "WendleSync/SyncLog.h"

Q_LOGGING_CATEGORY(lcSync, "wendle.sync")
