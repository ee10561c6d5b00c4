/*
 * Rethrows the exception being handled to read its text, then logs it under the caller's category.
 */
#include "Common/Log.h"

#include <exception>

namespace Log {

QString currentError() {
    try {
        // With no exception being handled, this bare throw would call std::terminate.
        throw;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("an unknown error");
    }
}

void passedOver(const QLoggingCategory& category, const QString& doing) {
    // Tested first, so a disabled category costs no rethrow.
    if (!category.isWarningEnabled()) return;
    QMessageLogger(nullptr, 0, nullptr, category.categoryName()).warning().noquote()
        << "passed over a failure while" << doing << "-" << currentError();
}

void missed(const QLoggingCategory& category, const QString& doing) {
    if (!category.isDebugEnabled()) return;
    QMessageLogger(nullptr, 0, nullptr, category.categoryName()).debug().noquote()
        << "passed over a failure while" << doing << "-" << currentError();
}

}  // namespace Log
