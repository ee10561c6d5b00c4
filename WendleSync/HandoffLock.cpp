/*
 * Derives two 32-byte keys from one secret and seals or opens boxes with AES-256-GCM through
 * OpenSSL. Sealing takes an HMAC of the plain bytes, uses its first 12 bytes as the nonce and then
 * encrypts, by either way ending in gcmSealInto. Opening into a new array goes through openInto,
 * opening in place through a HandoffOpening, and both check the tag before they return plain
 * bytes. A failed OpenSSL step is thrown as std::runtime_error, a short or unmatched box as
 * Problem, so a caller can tell them apart.
 */
#include "WendleSync/HandoffLock.h"

#include "WendleCore/Share/WebFingerprint.h"
#include "WendleSync/HandoffKey.h"

#include <cstring>
#include <memory>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <stdexcept>

namespace wendle {

namespace {

// Fixed on every computer that must open the other's boxes.
constexpr char kLockSalt[] = "veskar-wendle";
// The two infos differ so that one secret gives two separate keys. Changing the salt or this info
// changes the cipher key, and boxes sealed before no longer open; changing the nonce info only
// gives new boxes other nonces, and so other names.
constexpr char kLockKeyInfo[] = "veskar wendle handoff keys";
constexpr char kLockNonceInfo[] = "veskar wendle handoff nonce";
// The minus one leaves out the closing NUL, which does not reach HKDF either: QByteArrayView ends
// a char array at its first NUL.
static_assert(sizeof kLockSalt - 1 == 13 && sizeof kLockKeyInfo - 1 == 26 && sizeof kLockNonceInfo - 1 == 27);

const unsigned char* lockBytes(QByteArrayView v) { return reinterpret_cast<const unsigned char*>(v.data()); }

// Frees the context on every way out, throws included. A failed allocation leaves `ctx` null, so
// it is tested before the first cipher call.
struct LockCipher {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~LockCipher() { EVP_CIPHER_CTX_free(ctx); }
};

[[noreturn]] void lockFailed(const char* step) { throw std::runtime_error(std::string("handoff sealing: ") + step); }

// Copies the derived bytes into the key and wipes them.
void takeLockKey(QByteArray derived, std::array<unsigned char, HandoffLock::kKeyBytes>& into) {
    // Reads 32 bytes whatever `derived` holds, so the derivation must be asked for kKeyBytes.
    std::memcpy(into.data(), derived.constData(), into.size());
    // data() detaches a shared array, so this reaches the derived bytes themselves only while the
    // caller passes a temporary that nothing else holds.
    OPENSSL_cleanse(derived.data(), std::size_t(derived.size()));
}

}  // namespace

const char* HandoffLock::Problem::what() const noexcept {
    return kind_ == Kind::tooShort ? "the sealed box is too short" : "the sealed box is not authentic";
}

HandoffLock::HandoffLock(const QString& secret) {
    QByteArray material = secret.toUtf8();
    takeLockKey(hkdfSha256(material, kLockSalt, kLockKeyInfo, kKeyBytes), key_);
    takeLockKey(hkdfSha256(material, kLockSalt, kLockNonceInfo, kKeyBytes), nonceKey_);
    OPENSSL_cleanse(material.data(), std::size_t(material.size()));
}

HandoffLock::~HandoffLock() {
    OPENSSL_cleanse(key_.data(), key_.size());
    OPENSSL_cleanse(nonceKey_.data(), nonceKey_.size());
}

std::optional<HandoffLock> HandoffLock::current() {
    const HandoffKey::Kept found = HandoffKey::look();
    // Tested before the missing key, since an unreadable file gives no key either and would pass
    // for a computer that keeps none.
    if (found.unreadable) throw HandoffKey::Unreadable();
    if (!found.key) return std::nullopt;
    return HandoffLock(*found.key);
}

QByteArray HandoffLock::hkdfSha256(QByteArrayView material, QByteArrayView salt, QByteArrayView info, int length) {
    std::unique_ptr<EVP_KDF, decltype(&EVP_KDF_free)> kdf(EVP_KDF_fetch(nullptr, "HKDF", nullptr), &EVP_KDF_free);
    if (!kdf) lockFailed("no HKDF");
    std::unique_ptr<EVP_KDF_CTX, decltype(&EVP_KDF_CTX_free)> ctx(EVP_KDF_CTX_new(kdf.get()), &EVP_KDF_CTX_free);
    if (!ctx) lockFailed("no HKDF context");
    char digest[] = "SHA256";
    // An empty salt or info is left out: HKDF then takes a salt of zeros and no info.
    OSSL_PARAM params[5];
    // Counts the slots in use, at most digest, key, salt, info and end mark, so that a left-out
    // salt or info leaves no gap before the end mark.
    int n = 0;
    params[n++] = OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0);
    params[n++] = OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, const_cast<char*>(material.data()),
                                                    std::size_t(material.size()));
    if (!salt.isEmpty())
        params[n++] = OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, const_cast<char*>(salt.data()),
                                                        std::size_t(salt.size()));
    if (!info.isEmpty())
        params[n++] = OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, const_cast<char*>(info.data()),
                                                        std::size_t(info.size()));
    params[n] = OSSL_PARAM_construct_end();
    QByteArray out(length, '\0');
    if (EVP_KDF_derive(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), std::size_t(length), params) != 1)
        lockFailed("HKDF failed");
    return out;
}

QByteArray HandoffLock::hmacSha256(QByteArrayView key, QByteArrayView data) {
    std::unique_ptr<EVP_MAC, decltype(&EVP_MAC_free)> mac(EVP_MAC_fetch(nullptr, "HMAC", nullptr), &EVP_MAC_free);
    if (!mac) lockFailed("no HMAC");
    std::unique_ptr<EVP_MAC_CTX, decltype(&EVP_MAC_CTX_free)> ctx(EVP_MAC_CTX_new(mac.get()), &EVP_MAC_CTX_free);
    char digest[] = "SHA256";
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                 OSSL_PARAM_construct_end()};
    QByteArray out(32, '\0');
    std::size_t written = 0;
    // The context is tested first, and the chain stops at the first failure, so no later step runs
    // on a null or half-set MAC.
    if (!ctx || EVP_MAC_init(ctx.get(), lockBytes(key), std::size_t(key.size()), params) != 1 ||
        EVP_MAC_update(ctx.get(), lockBytes(data), std::size_t(data.size())) != 1 ||
        EVP_MAC_final(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &written, std::size_t(out.size())) != 1 ||
        written != 32)
        lockFailed("HMAC failed");
    return out;
}

void HandoffLock::gcmSealInto(const unsigned char* key, unsigned char* box, const unsigned char* plain, int length) {
    LockCipher c;
    int n = 0;
    int tail = 0;
    // The order matters: cipher, nonce length, key and nonce, data, and the tag last, as GCM has
    // it only after the final step. For 100 plain bytes the cipher text fills bytes 12 to 111 and
    // the tag 112 to 127; for none the update is skipped and the box is 28 bytes.
    const bool ok = c.ctx && EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
                    EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1 &&
                    EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, key, box) == 1 &&
                    (length == 0 || EVP_EncryptUpdate(c.ctx, box + kNonceBytes, &n, plain, length) == 1) &&
                    EVP_EncryptFinal_ex(c.ctx, box + kNonceBytes + n, &tail) == 1 &&
                    EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, kTagBytes, box + kNonceBytes + length) == 1;
    if (!ok) lockFailed("AES-GCM sealing failed");
}

QByteArray HandoffLock::gcmSeal(QByteArrayView key, QByteArrayView nonce, QByteArrayView plain) {
    // OpenSSL gets bare pointers without lengths and would read past a short key or nonce.
    if (key.size() != kKeyBytes || nonce.size() != kNonceBytes) lockFailed("a key or nonce of the wrong size");
    QByteArray box(kOverhead + plain.size(), Qt::Uninitialized);  // every byte written below
    auto* out = reinterpret_cast<unsigned char*>(box.data());
    // The nonce goes in first, because gcmSealInto reads it from the front of the box.
    std::memcpy(out, nonce.data(), kNonceBytes);
    gcmSealInto(lockBytes(key), out, lockBytes(plain), int(plain.size()));
    return box;
}

QByteArray HandoffLock::seal(QByteArrayView plain) const {
    // GCM must not use one nonce for two different texts under one key. Taken from the content,
    // the nonce repeats only for equal bytes, whose boxes are then equal too, or on a collision of
    // the 12 bytes kept from the HMAC's 32.
    const QByteArray mac =
        hmacSha256(QByteArrayView(reinterpret_cast<const char*>(nonceKey_.data()), kKeyBytes), plain);
    return gcmSeal(QByteArrayView(reinterpret_cast<const char*>(key_.data()), kKeyBytes), mac.first(kNonceBytes),
                   plain);
}

QByteArray HandoffLock::sealInPlace(QByteArray room) const {
    if (room.size() < kOverhead) lockFailed("no room for the seal");
    // A piece of 8388608 plain bytes comes in a room of 8388636; a room of exactly 28 seals an
    // empty piece.
    const int length = int(room.size()) - kOverhead;
    auto* box = reinterpret_cast<unsigned char*>(room.data());  // detached here, if it was shared
    // Must run before the sealing below, which overwrites these plain bytes with cipher text.
    const QByteArray mac = hmacSha256(QByteArrayView(reinterpret_cast<const char*>(nonceKey_.data()), kKeyBytes),
                                      QByteArrayView(room.constData() + kNonceBytes, length));
    std::memcpy(box, mac.constData(), kNonceBytes);
    gcmSealInto(key_.data(), box, box + kNonceBytes, length);
    return room;
}

void HandoffLock::openInto(const unsigned char* in, int length, unsigned char* out) const {
    unsigned char tag[kTagBytes];
    std::memcpy(tag, in + kNonceBytes + length, kTagBytes);
    LockCipher c;
    int n = 0;
    int tail = 0;
    // A wrong key or altered bytes do not show here, only in the final step, so a failure at this
    // point is the library's and not reported as a Problem.
    const bool ready = c.ctx && EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
                       EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1 &&
                       EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, key_.data(), in) == 1 &&
                       (length == 0 || EVP_DecryptUpdate(c.ctx, out, &n, in + kNonceBytes, length) == 1) &&
                       EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, kTagBytes, tag) == 1;
    if (!ready) lockFailed("AES-GCM opening failed");
    if (EVP_DecryptFinal_ex(c.ctx, out + n, &tail) != 1) {
        // The update has already written decrypted bytes to `out` before the tag could be checked,
        // so they are wiped before the throw.
        OPENSSL_cleanse(out, std::size_t(length));
        throw Problem(Problem::Kind::notAuthentic);
    }
}

QByteArray HandoffLock::open(QByteArrayView box) const {
    if (box.size() < kOverhead) throw Problem(Problem::Kind::tooShort);
    const int length = int(box.size()) - kOverhead;
    QByteArray plain(length, Qt::Uninitialized);  // every byte written below, or wiped
    openInto(lockBytes(box), length, reinterpret_cast<unsigned char*>(plain.data()));
    return plain;
}

QByteArray HandoffLock::openInPlace(QByteArray box) const {
    if (box.size() < kOverhead) throw Problem(Problem::Kind::tooShort);
    opening().finish(box.data(), box.size());  // detached here, if it was shared
    // Reached only when finish did not throw. The move keeps the array unshared, so trimming its
    // ends needs no copy of the whole piece.
    return HandoffOpening::plainOf(std::move(box));
}

HandoffOpening HandoffLock::opening() const {
    return HandoffOpening(QByteArrayView(reinterpret_cast<const char*>(key_.data()), kKeyBytes));
}

QString HandoffLock::hash(QByteArrayView bytes) { return sha256Hex(bytes); }

}  // namespace wendle
