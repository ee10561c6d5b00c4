/*
 * Declares the lcModel logging category, which one source file must define.
 */
#pragma once
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcModel)
