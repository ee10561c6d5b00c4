/*
 * Makes, checks and stores the one key for handing boards over, as base64url text without padding.
 * Pasted and stored texts pass the same form check, and reading, keeping and forgetting all build
 * the same KeptSecret, so they reach one entry.
 */
#include "WendleSync/HandoffKey.h"

#include "WendleCore/Store/KeptSecret.h"
#include "WendleCore/Store/PasswordSeal.h"

#include <QByteArray>

namespace wendle::HandoffKey {

namespace {

constexpr auto kKeyForm = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

KeptSecret keptHandoffKey() {
    return KeptSecret(QStringLiteral("wendle-handoff-key"), QStringLiteral("Veskar Wendle key for your other computer"),
                      QStringLiteral("wendle-handoff.key"));
}

// 32 bytes are 256 bits, but 43 characters carry 258, so the last one has two spare bits; encoding
// again refuses texts that set them.
bool isKeyText(const QByteArray& text) {
    if (text.size() != kLength) return false;
    const auto decoded =
        QByteArray::fromBase64Encoding(text, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    // Written back the same way, so only one text stands for each key.
    return decoded && decoded.decoded.size() == 32 && decoded.decoded.toBase64(kKeyForm) == text;
}

}  // namespace

QString make() { return QString::fromLatin1(PasswordSeal::randomBytes(32).toBase64(kKeyForm)); }

std::optional<QString> fromPasted(const QString& text) {
    QString kept;
    kept.reserve(kLength);
    for (const QChar c : text)
        if (!c.isSpace()) kept += c;
    const QByteArray latin = kept.toLatin1();
    // toLatin1 replaces characters it cannot hold, so the text read back would differ.
    if (kept.size() != kLength || QString::fromLatin1(latin) != kept || !isKeyText(latin)) return std::nullopt;
    return kept;
}

std::optional<QString> kept() { return look().key; }

const char* Unreadable::what() const noexcept { return "the key file cannot be read"; }

Kept look() {
    const KeptSecret::Found found = keptHandoffKey().look(isKeyText);
    // No key; the second value tells an unusable file from a key never kept.
    if (!found.secret) return {std::nullopt, found.fileUnusable};
    return {QString::fromLatin1(*found.secret)};
}

bool keep(const QString& key) {
    // fromPasted drops spaces, so the length test refuses a key that still has them.
    if (!fromPasted(key) || key.size() != kLength) return false;
    return keptHandoffKey().keep(key.toLatin1());
}

bool forget() { return keptHandoffKey().forget(); }

}  // namespace wendle::HandoffKey
