#include "WendleCore/ComposedText.h"

#include "Common/Text.h"
#include "WendleCore/TextLog.h"

#include <QLoggingCategory>
#include <unicode/normalizer2.h>
#include <unicode/utypes.h>
#include <unicode/unistr.h>

namespace wendle {

Q_LOGGING_CATEGORY(lcComposed, "wendle.text")

namespace {

// Qt's NFC (slow on long decomposed text, but the same forms), the failure logged.
QString composedByQt(const QString& text, UErrorCode status) {
    qCWarning(lcComposed) << "ICU's NFC normaliser failed:" << u_errorName(status) << "- using Qt's";
    return Text::nfc(text);
}

const icu::Normalizer2* nfcNormaliser() {
    static const icu::Normalizer2* const normaliser = [] {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* n = icu::Normalizer2::getNFCInstance(status);
        if (U_FAILURE(status)) qCWarning(lcComposed) << "ICU has no NFC normaliser:" << u_errorName(status);
        return U_SUCCESS(status) ? n : nullptr;
    }();
    return normaliser;
}

}  // namespace

QString composed(const QString& text) {
    const icu::Normalizer2* nfc = nfcNormaliser();
    if (!nfc) return Text::nfc(text);
    // Read in place: most texts are already composed, and the quick check says so in one pass.
    const icu::UnicodeString source(false, reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizationCheckResult quick = nfc->quickCheck(source, status);
    if (U_FAILURE(status)) return composedByQt(text, status);
    if (quick == UNORM_YES) return text;
    const icu::UnicodeString out = nfc->normalize(source, status);
    if (U_FAILURE(status)) return composedByQt(text, status);
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

bool sameText(const QString& a, const QString& b) { return a == b || composed(a) == composed(b); }

}  // namespace wendle
