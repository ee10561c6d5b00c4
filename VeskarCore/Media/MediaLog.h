#pragma once
#include <QLoggingCategory>

// Failures passed over while reading camera media and their side files ("veskar.media").
Q_DECLARE_LOGGING_CATEGORY(mediaLog)
