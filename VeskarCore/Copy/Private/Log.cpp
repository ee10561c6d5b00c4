/*
 * Defines the copy module's log category and writes each error passed over as one warning there.
 */
#include "VeskarCore/Copy/Private/Log.h"

Q_LOGGING_CATEGORY(lcCopy, "veskar.copy")

namespace VerifiedCopy {

void passedOver(const char* what, const QString& subject, const std::exception& error) {
    qCWarning(lcCopy).noquote() << what << subject << "failed, passed over:" << error.what();
}

}  // namespace VerifiedCopy
