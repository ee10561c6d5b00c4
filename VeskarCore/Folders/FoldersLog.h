#pragma once
#include <QLoggingCategory>

// Failures passed over by folder layouts, their storage and folder scans ("veskar.folders").
Q_DECLARE_LOGGING_CATEGORY(foldersLog)
