/*
 * Decrypts one AES-256-GCM box in its own memory while it arrives, holding back the last 16 bytes
 * because they may be the tag. The constructor sets the key, advance sets the nonce once 12 bytes
 * are there and decrypts each new run, and finish does the rest and checks the tag. The cipher
 * context, `started_` and `opened_` carry the position from call to call, so the calls must follow
 * one box from its start.
 */
#include "WendleSync/HandoffOpening.h"

#include "WendleSync/HandoffLock.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <stdexcept>
#include <string>

namespace wendle {

namespace {

[[noreturn]] void openingFailed(const char* step) { throw std::runtime_error(std::string("handoff opening: ") + step); }

unsigned char* openingBytes(char* p) { return reinterpret_cast<unsigned char*>(p); }

}  // namespace

struct HandoffOpening::Cipher {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~Cipher() { EVP_CIPHER_CTX_free(ctx); }
};

HandoffOpening::HandoffOpening(QByteArrayView key) : cipher_(std::make_unique<Cipher>()) {
    // The key now, the nonce once the box's first bytes are here.
    if (key.size() != HandoffLock::kKeyBytes) openingFailed("a key of the wrong size");
    const bool ready = cipher_->ctx &&
                       EVP_DecryptInit_ex(cipher_->ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
                       EVP_CIPHER_CTX_ctrl(cipher_->ctx, EVP_CTRL_GCM_SET_IVLEN, HandoffLock::kNonceBytes, nullptr) == 1 &&
                       EVP_DecryptInit_ex(cipher_->ctx, nullptr, nullptr,
                                          reinterpret_cast<const unsigned char*>(key.data()), nullptr) == 1;
    if (!ready) openingFailed("AES-GCM opening failed");
}

// Defaulted here and not in the header, since deleting through the unique_ptr needs the complete
// Cipher.
HandoffOpening::~HandoffOpening() = default;
HandoffOpening::HandoffOpening(HandoffOpening&&) noexcept = default;
HandoffOpening& HandoffOpening::operator=(HandoffOpening&&) noexcept = default;

void HandoffOpening::advance(char* box, qsizetype arrived) {
    if (arrived < HandoffLock::kNonceBytes) return;
    if (!started_) {
        if (EVP_DecryptInit_ex(cipher_->ctx, nullptr, nullptr, nullptr, openingBytes(box)) != 1)
            openingFailed("AES-GCM opening failed");
        started_ = true;
    }
    // The last kTagBytes of what is here may be the tag: they wait.
    const qsizetype end = arrived - HandoffLock::kNonceBytes - HandoffLock::kTagBytes;
    // With 100 bytes here, `end` is 72 and bytes 12 to 83 get opened; at 150 it is 122, and the
    // next 50 follow. Nothing new ends the call here, as decrypting a run twice would spoil it.
    if (end <= opened_) return;
    // EVP_DecryptUpdate takes its length as an int.
    if (end - opened_ > INT_MAX) openingFailed("a box too long");
    unsigned char* at = openingBytes(box) + HandoffLock::kNonceBytes + opened_;
    const int length = int(end - opened_);
    int n = 0;
    // Counter mode: each byte opened where it lies, none held back.
    if (EVP_DecryptUpdate(cipher_->ctx, at, &n, at, length) != 1 || n != length) openingFailed("AES-GCM opening failed");
    opened_ = end;
}

void HandoffOpening::finish(char* box, qsizetype size) {
    if (size < HandoffLock::kOverhead) throw HandoffLock::Problem(HandoffLock::Problem::Kind::tooShort);
    advance(box, size);
    const qsizetype length = size - HandoffLock::kOverhead;
    // advance does nothing when `size` lies below what earlier calls covered, so that mismatch
    // comes to light here.
    if (opened_ != length) openingFailed("a box shorter than what was opened");
    unsigned char tag[HandoffLock::kTagBytes];
    std::memcpy(tag, box + HandoffLock::kNonceBytes + length, HandoffLock::kTagBytes);
    int tail = 0;
    // The expected tag must be set before the final step, which compares it.
    if (EVP_CIPHER_CTX_ctrl(cipher_->ctx, EVP_CTRL_GCM_SET_TAG, HandoffLock::kTagBytes, tag) != 1)
        openingFailed("AES-GCM opening failed");
    if (EVP_DecryptFinal_ex(cipher_->ctx, openingBytes(box) + HandoffLock::kNonceBytes + length, &tail) != 1) {
        wipe(box);
        throw HandoffLock::Problem(HandoffLock::Problem::Kind::notAuthentic);
    }
}

void HandoffOpening::wipe(char* box) {
    // Only this run holds plain bytes; what follows is still cipher text or tag.
    if (opened_ > 0) OPENSSL_cleanse(box + HandoffLock::kNonceBytes, std::size_t(opened_));
}

QByteArray HandoffOpening::plainOf(QByteArray box) {
    box.truncate(box.size() - HandoffLock::kTagBytes);
    box.remove(0, HandoffLock::kNonceBytes);
    return box;
}

QByteArrayView HandoffOpening::plainIn(const QByteArray& box) {
    // Keeps the length given to sliced from going negative.
    if (box.size() < HandoffLock::kOverhead) return {};
    return QByteArrayView(box).sliced(HandoffLock::kNonceBytes, box.size() - HandoffLock::kOverhead);
}

}  // namespace wendle
