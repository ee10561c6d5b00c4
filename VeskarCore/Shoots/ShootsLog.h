#pragma once
#include <QLoggingCategory>

// Failures passed over while planning and making project folders ("veskar.shoots").
Q_DECLARE_LOGGING_CATEGORY(shootsLog)
