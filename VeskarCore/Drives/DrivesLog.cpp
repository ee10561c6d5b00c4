/*
 * Defines the log category; debug messages stay off unless logging rules enable them.
 */
#include "VeskarCore/Drives/DrivesLog.h"

Q_LOGGING_CATEGORY(drivesLog, "veskar.drives", QtInfoMsg)
