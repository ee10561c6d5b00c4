#pragma once
#include <QLoggingCategory>

// What the share service client passes over, logged under "wendle.sync".
Q_DECLARE_LOGGING_CATEGORY(lcSync)
