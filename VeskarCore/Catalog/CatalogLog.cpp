/*
 * Defines the catalog's logging category, with debug messages off by default.
 */
#include "VeskarCore/Catalog/CatalogLog.h"

Q_LOGGING_CATEGORY(catalogLog, "veskar.catalog", QtInfoMsg)
