/*
 * Defines the log category for shoot folders, with debug messages off by default.
 */
#include "VeskarCore/Shoots/ShootsLog.h"

Q_LOGGING_CATEGORY(shootsLog, "veskar.shoots", QtInfoMsg)
