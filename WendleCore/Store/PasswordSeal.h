#pragma once
#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace wendle {

// Seals the passwords of client links for the board file: people reuse
// passwords, so none is written in the clear. AES-256-GCM with a fresh nonce
// per password; the sealed text is "sealed1:" and the base64url of nonce,
// cipher text and tag.
//
// The key lives in the desktop keyring when one answers, else in a 0600 file
// in the application's own data folder (outside the planning store); when
// neither can be had, a key for this run only (passwords sealed with it cannot
// be opened by a later run, which keeps them sealed rather than ever writing
// them in the clear).
class PasswordSeal {
public:
    static constexpr std::size_t kKeyBytes = 32;

    // The key from the keyring, else the key file, made on first use.
    static std::shared_ptr<PasswordSeal> standard();

    // `key` must hold kKeyBytes bytes; other lengths give a random key.
    // `older` keys only open: what another run sealed with them still reads.
    explicit PasswordSeal(QByteArray key, std::vector<QByteArray> older = {});

    // Throws std::runtime_error only when the cipher itself fails.
    QString seal(const QString& password) const;
    // The password, or nothing when the text is not sealed or this key cannot open it.
    std::optional<QString> open(const QString& text) const;
    static bool looksSealed(const QString& text);

    static QByteArray randomBytes(std::size_t n);

private:
    std::optional<QString> openWith(const QByteArray& key, const QString& text) const;

    QByteArray key_;
    std::vector<QByteArray> older_;
};

}  // namespace wendle
