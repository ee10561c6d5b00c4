#pragma once
#include <QLoggingCategory>

namespace wendle {

// Boards that could not be drawn into a PDF or a preview picture.
Q_DECLARE_LOGGING_CATEGORY(lcPrinting)

}  // namespace wendle
