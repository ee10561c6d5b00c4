#pragma once
#include "WendleSync/HandoffOpening.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <exception>
#include <optional>

namespace wendle {

// The seal on everything a move of boards leaves on the share service: two
// keys derived from the key both of the user's computers hold (HandoffKey),
// AES-256-GCM under the first, the nonce of each seal taken from an HMAC of
// the plain bytes under the second. Sealing is deterministic: equal plain
// bytes give equal boxes, so a piece the service already holds is known by
// its name (`hash` of the box) and need not go again.
//
// A box is the 12-byte nonce, the cipher text (as long as the plain bytes)
// and the 16-byte tag. A lock is immutable and may be used on any thread; its
// keys are wiped when it goes.
class HandoffLock {
public:
    static constexpr int kNonceBytes = 12;
    static constexpr int kTagBytes = 16;
    static constexpr int kKeyBytes = 32;
    static constexpr int kOverhead = kNonceBytes + kTagBytes;

    class Problem : public std::exception {
    public:
        enum class Kind { tooShort, notAuthentic };
        explicit Problem(Kind kind) : kind_(kind) {}
        Kind kind() const { return kind_; }
        const char* what() const noexcept override;

    private:
        Kind kind_;
    };

    // Both keys derived from the secret's UTF-8 bytes.
    explicit HandoffLock(const QString& secret);
    HandoffLock(const HandoffLock& other) = default;
    HandoffLock& operator=(const HandoffLock& other) = default;
    ~HandoffLock();

    // The lock of the key this computer keeps, derived anew; none without one.
    // Throws HandoffKey::Unreadable when a key file is there and gives no key.
    static std::optional<HandoffLock> current();

    // Throws std::runtime_error only when the cipher itself fails.
    QByteArray seal(QByteArrayView plain) const;
    // The same box, sealed in the bytes given: the plain bytes with room for
    // the nonce before them (kNonceBytes) and the tag after them (kTagBytes),
    // so that a piece of 8 MiB is never held twice.
    QByteArray sealInPlace(QByteArray room) const;
    // The plain bytes; throws Problem (tooShort under kOverhead bytes,
    // notAuthentic when the tag does not match these keys and bytes).
    QByteArray open(QByteArrayView box) const;
    // The same, opened in the box's own bytes: a piece of 8 MiB is never held
    // twice. What the box held is wiped when it does not open.
    QByteArray openInPlace(QByteArray box) const;
    // For opening one box while its bytes arrive.
    HandoffOpening opening() const;
    // SHA-256 as 64 lower-case hexadecimal digits: the name of a sealed piece.
    static QString hash(QByteArrayView bytes);

    // The building blocks, for checking them against published vectors.
    static QByteArray hkdfSha256(QByteArrayView material, QByteArrayView salt, QByteArrayView info, int length);
    static QByteArray hmacSha256(QByteArrayView key, QByteArrayView data);
    // Nonce, cipher text and tag; no additional data.
    static QByteArray gcmSeal(QByteArrayView key, QByteArrayView nonce, QByteArrayView plain);

private:
    // Opens the cipher text `length` bytes long after the nonce at `in` into
    // `out` (which may be `in + kNonceBytes`), checked against the tag after it.
    void openInto(const unsigned char* in, int length, unsigned char* out) const;
    // Seals `length` plain bytes at `plain` (which may be `box + kNonceBytes`)
    // under the nonce at the front of `box`, the tag after them.
    static void gcmSealInto(const unsigned char* key, unsigned char* box, const unsigned char* plain, int length);
    using Key = std::array<unsigned char, kKeyBytes>;
    Key key_{};
    Key nonceKey_{};
};

}  // namespace wendle
