#pragma once
#include <QLoggingCategory>

// Failures passed over by drive scans, volume facts, card reads, the working-drive
// rules, the folders on this computer and the plug-in notes ("veskar.drives").
Q_DECLARE_LOGGING_CATEGORY(drivesLog)
