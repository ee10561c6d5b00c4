#pragma once
// Private to the copy module.

#include <QLoggingCategory>
#include <QString>
#include <exception>

// Errors the copy module catches and passes over (a catalog read that counts
// as absent, a folder that cannot be listed while planning, a time that could
// not be set) are logged here, never dropped silently.
Q_DECLARE_LOGGING_CATEGORY(lcCopy)

namespace VerifiedCopy {
// Logs an error caught and passed over: what was tried, on what, and the error.
void passedOver(const char* what, const QString& subject, const std::exception& error);
}  // namespace VerifiedCopy
