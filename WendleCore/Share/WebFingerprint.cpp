/*
 * Turns bytes into a fingerprint value: `of` hashes and wraps the digest directly, while text and
 * JSON from elsewhere both pass the check in `fromText` first.
 */
#include "WendleCore/Share/WebFingerprint.h"

#include "WendleCore/Share/Sha256Sum.h"

namespace wendle {

QString sha256Hex(QByteArrayView bytes) {
    Sha256Sum sum;
    sum.add(bytes);
    return sum.hex();
}

WebFingerprint WebFingerprint::of(QByteArrayView bytes) { return WebFingerprint(sha256Hex(bytes)); }

std::optional<WebFingerprint> WebFingerprint::fromText(QStringView text) {
    if (text.size() != 64) return std::nullopt;
    // Upper case is refused rather than folded, because equality compares the stored strings as
    // they are.
    for (QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return std::nullopt;
    return WebFingerprint(text.toString());
}

// Not a record but one string: written and read by hand, its form checked.
JsonKit::Json WebFingerprint::toJson() const { return JsonKit::text(text_); }

WebFingerprint WebFingerprint::fromJson(const JsonKit::Json& j) {
    if (auto f = fromText(JsonKit::readString(j))) return *f;
    JsonKit::fail("not a fingerprint (64 lower-case hexadecimal digits)");
}

}  // namespace wendle
