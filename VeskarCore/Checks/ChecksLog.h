#pragma once
#include <QLoggingCategory>

// Failures passed over by the card check, its settling and the backup check ("veskar.checks").
Q_DECLARE_LOGGING_CATEGORY(checksLog)
