#pragma once
#include <QLoggingCategory>

// Failures the catalog passes over ("veskar.catalog").
Q_DECLARE_LOGGING_CATEGORY(catalogLog)
