#pragma once

#include <QLoggingCategory>

// The planning engine's text work: composing, locales, dates and numbers
// written by ICU. A failure of ICU is said here, then a plainer form stands in.
namespace wendle {
Q_DECLARE_LOGGING_CATEGORY(lcComposed)
}  // namespace wendle
