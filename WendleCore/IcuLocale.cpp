/*
 * Goes by way of the BCP 47 tag, which Qt writes and ICU parses into its own form, as en-GB into
 * en_GB.
 */
#include "WendleCore/IcuLocale.h"
#include "WendleCore/TextLog.h"

#include <QByteArray>
#include <unicode/uloc.h>
#include <unicode/utypes.h>

namespace wendle {

std::string icuLocaleName(const QLocale& locale) {
    if (locale.language() == QLocale::C) return "en_US_POSIX";
    const QByteArray tag = locale.bcp47Name().toLatin1();
    char id[ULOC_FULLNAME_CAPACITY] = {};
    // Must start as no error: ICU functions do nothing when handed a status that already failed.
    UErrorCode status = U_ZERO_ERROR;
    uloc_forLanguageTag(tag.constData(), id, sizeof id, nullptr, &status);
    if (U_FAILURE(status)) {
        qCWarning(lcComposed) << "ICU could not read the language tag" << tag << ":" << u_errorName(status)
                              << "- the tag itself names the locale";
        return tag.toStdString();
    }
    return id;
}

}  // namespace wendle
