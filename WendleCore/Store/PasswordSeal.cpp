/*
 * Encrypts link passwords into text and back. `standard` fetches the kept keys and hands them to
 * the constructor, which settles on one key for sealing and a list of others that only open.
 * `seal` packs nonce, cipher text and tag into one buffer behind a prefix, and `open` takes that
 * layout apart with one key after another. A failure to seal throws, while text that cannot be
 * opened gives nothing.
 */
#include "WendleCore/Store/PasswordSeal.h"
#include "WendleCore/Store/KeptSecret.h"
#include "WendleCore/Store/StoreLog.h"

#include <cstring>
#include <mutex>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>

namespace wendle {

namespace {

constexpr char kPrefix[] = "sealed1:";
constexpr int kNonce = 12;
constexpr int kTag = 16;
// Authenticated with each password but not stored in the sealed text: `seal` and `openWith` must
// feed the same bytes, and changing them would make existing sealed texts unreadable.
constexpr char kContext[] = "veskar wendle link password";
const QString kKeyringLabel = QStringLiteral("Veskar Wendle link passwords");
const QString kKeyringUse = QStringLiteral("wendle-link-passwords");

// Frees the context on every way out, the throw in `seal` included; `ctx` may be null, so users
// test it first.
struct CipherContext {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
};

bool usablePasswordKey(const QByteArray& text) {
    return QByteArray::fromBase64(text).size() == static_cast<qsizetype>(PasswordSeal::kKeyBytes);
}

}  // namespace

std::shared_ptr<PasswordSeal> PasswordSeal::standard() {
    static std::mutex making;
    // Weak, so callers share one seal while any of them holds it, and the keys are looked up again
    // after the last lets go.
    static std::weak_ptr<PasswordSeal> made;
    std::lock_guard guard(making);
    if (auto seal = made.lock()) return seal;

    const KeptSecret kept(kKeyringUse, kKeyringLabel, QStringLiteral("wendle-passwords.key"));
    std::optional<QByteArray> key;
    // Nothing but link passwords is sealed with it, and a damaged key file is
    // read again beside the keyring's key: a new key need not wait for it.
    const KeptSecret::Found found =
        kept.readOrMake([] { return randomBytes(kKeyBytes).toBase64(); }, usablePasswordKey, true);
    if (found.secret) key = QByteArray::fromBase64(*found.secret);
    else if (found.fileUnusable)
        qCWarning(lcStore) << "the link passwords' key file gives no key and is left as it is: new passwords are "
                              "sealed for this run only";
    else qCWarning(lcStore) << "no lasting key for link passwords: they are sealed for this run only";
    // A key made while the keyring was away, beside the keyring's own: the
    // passwords either sealed stay readable.
    std::vector<QByteArray> older;
    // `readAll` lists the key in use as well, which the comparison drops; with no key found, every
    // one listed counts as older.
    for (const QByteArray& text : kept.readAll(usablePasswordKey))
        if (const QByteArray other = QByteArray::fromBase64(text); other != key) older.push_back(other);
    // The empty array stands for no key: its length is wrong, so the constructor draws a random
    // one.
    auto seal = std::make_shared<PasswordSeal>(key.value_or(QByteArray()), std::move(older));
    made = seal;
    return seal;
}

PasswordSeal::PasswordSeal(QByteArray key, std::vector<QByteArray> older) : key_(std::move(key)) {
    // Lengths are checked here because the cipher calls take a bare pointer and read 32 bytes
    // whatever the array holds. `key_` must be settled before the older keys are compared with it.
    if (key_.size() != static_cast<qsizetype>(kKeyBytes)) key_ = randomBytes(kKeyBytes);
    for (QByteArray& other : older)
        if (other.size() == static_cast<qsizetype>(kKeyBytes) && other != key_) older_.push_back(std::move(other));
}

QByteArray PasswordSeal::randomBytes(std::size_t n) {
    QByteArray out(static_cast<qsizetype>(n), '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(n)) != 1)
        throw std::runtime_error("the system's random source failed");
    return out;
}

// Looks at the prefix alone, so a text that passes may still fail to open.
bool PasswordSeal::looksSealed(const QString& text) { return text.startsWith(QLatin1String(kPrefix)); }

QString PasswordSeal::seal(const QString& password) const {
    const QByteArray plain = password.toUtf8();
    const QByteArray nonce = randomBytes(kNonce);
    // A 10-byte password takes 12 + 10 + 16 = 38 bytes: nonce at 0, cipher text at 12, tag at 22.
    QByteArray out(kNonce + plain.size() + kTag, '\0');
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    std::memcpy(o, nonce.constData(), kNonce);
    CipherContext c;
    int n = 0, tail = 0;
    // The order matters: the nonce length is set before key and nonce go in, the context goes in
    // with no output buffer so that it is only authenticated, and the tag can be read only after
    // the final step.
    const bool ok = c.ctx && EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
                    EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonce, nullptr) == 1 &&
                    EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key_.constData()),
                                       o) == 1 &&
                    EVP_EncryptUpdate(c.ctx, nullptr, &n, reinterpret_cast<const unsigned char*>(kContext),
                                      static_cast<int>(sizeof kContext - 1)) == 1 &&
                    EVP_EncryptUpdate(c.ctx, o + kNonce, &n, reinterpret_cast<const unsigned char*>(plain.constData()),
                                      static_cast<int>(plain.size())) == 1 &&
                    EVP_EncryptFinal_ex(c.ctx, o + kNonce + n, &tail) == 1 &&
                    EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, kTag, o + kNonce + plain.size()) == 1;
    if (!ok) throw std::runtime_error("sealing a link password failed");
    return QLatin1String(kPrefix) +
           QString::fromLatin1(out.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

std::optional<QString> PasswordSeal::open(const QString& text) const {
    if (!looksSealed(text)) return std::nullopt;
    if (auto plain = openWith(key_, text)) return plain;
    // A wrong key shows as a failed tag check, which is what makes trying the keys in turn
    // possible.
    for (const QByteArray& other : older_)
        if (auto plain = openWith(other, text)) return plain;
    return std::nullopt;
}

std::optional<QString> PasswordSeal::openWith(const QByteArray& key, const QString& text) const {
    const auto decoded = QByteArray::fromBase64Encoding(text.mid(int(sizeof kPrefix - 1)).toLatin1(),
                                                        QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    // Exactly 28 bytes is a sealed empty password; anything shorter would make `length` below
    // negative.
    if (!decoded || decoded.decoded.size() < kNonce + kTag) return std::nullopt;
    const QByteArray& in = decoded.decoded;
    const auto* i = reinterpret_cast<const unsigned char*>(in.constData());
    const int length = static_cast<int>(in.size()) - kNonce - kTag;
    QByteArray plain(length, '\0');
    QByteArray tag = in.right(kTag);
    CipherContext c;
    int n = 0, tail = 0;
    // The plain text is written before the tag is verified in the final step, so `plain` must not
    // be used unless the whole chain succeeded.
    const bool ok =
        c.ctx && EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonce, nullptr) == 1 &&
        EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.constData()), i) == 1 &&
        EVP_DecryptUpdate(c.ctx, nullptr, &n, reinterpret_cast<const unsigned char*>(kContext),
                          static_cast<int>(sizeof kContext - 1)) == 1 &&
        EVP_DecryptUpdate(c.ctx, reinterpret_cast<unsigned char*>(plain.data()), &n, i + kNonce, length) == 1 &&
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, kTag, tag.data()) == 1 &&
        EVP_DecryptFinal_ex(c.ctx, reinterpret_cast<unsigned char*>(plain.data()) + n, &tail) == 1;
    if (!ok) return std::nullopt;
    return QString::fromUtf8(plain);
}

}  // namespace wendle
