/*
 * Defines the "veskar.checks" log category, with debug messages off by default.
 */
#include "VeskarCore/Checks/ChecksLog.h"

Q_LOGGING_CATEGORY(checksLog, "veskar.checks", QtInfoMsg)
