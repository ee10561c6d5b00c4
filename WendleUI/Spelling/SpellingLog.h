#pragma once
#include <QLoggingCategory>

namespace wendle {

// Dictionaries left out and word lists that could not be read or written.
Q_DECLARE_LOGGING_CATEGORY(lcSpelling)

}  // namespace wendle
