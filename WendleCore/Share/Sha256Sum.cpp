/*
 * Runs one OpenSSL digest from start to finish: the constructor starts it, add feeds it and hex
 * ends it, each throwing std::runtime_error when OpenSSL refuses.
 */
#include "WendleCore/Share/Sha256Sum.h"

#include <QByteArray>
#include <openssl/evp.h>
#include <stdexcept>

namespace wendle {

// Frees the digest even when the constructor below throws: ~Sha256Sum does not run then, but the
// finished context_ member is still destroyed.
struct Sha256Sum::Context {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(ctx); }
};

Sha256Sum::Sha256Sum() : context_(std::make_unique<Context>()) {
    if (!context_->ctx || EVP_DigestInit_ex(context_->ctx, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 cannot be started");
}

// Defined here because unique_ptr can delete a Context only where that type is complete.
Sha256Sum::~Sha256Sum() = default;

void Sha256Sum::add(QByteArrayView bytes) {
    if (!bytes.isEmpty() && EVP_DigestUpdate(context_->ctx, bytes.data(), std::size_t(bytes.size())) != 1)
        throw std::runtime_error("SHA-256 failed");
}

QString Sha256Sum::hex() {
    unsigned char digest[32];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context_->ctx, digest, &length) != 1 || length != sizeof digest)
        throw std::runtime_error("SHA-256 failed");
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex());
}

}  // namespace wendle
