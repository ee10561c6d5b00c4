/*
 * Defines the shared log category, with debug messages off by default.
 */
#include "VeskarCore/Folders/FoldersLog.h"

Q_LOGGING_CATEGORY(foldersLog, "veskar.folders", QtInfoMsg)
