/*
 * Defines the log category, with debug messages off unless logging rules enable them.
 */
#include "VeskarCore/Media/MediaLog.h"

Q_LOGGING_CATEGORY(mediaLog, "veskar.media", QtInfoMsg)
