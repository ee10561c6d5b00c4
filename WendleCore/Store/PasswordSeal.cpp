#include "WendleCore/Store/PasswordSeal.h"
#include "Common/SafeFiles.h"

#include "WendleCore/Store/StoreLog.h"
#include "Platform/Folders.h"
#include "Platform/Keyring.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace wendle {

namespace {

constexpr char kPrefix[] = "sealed1:";
constexpr int kNonce = 12;
constexpr int kTag = 16;
constexpr char kContext[] = "veskar wendle link password";
const QString kKeyringLabel = QStringLiteral("Veskar Wendle link passwords");
const QString kKeyringUse = QStringLiteral("wendle-link-passwords");

struct CipherContext {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
};

QString keyFilePath() { return Platform::applicationSupportFolder() + QStringLiteral("/wendle-passwords.key"); }

std::optional<QByteArray> decodeKey(const QByteArray& text) {
    const QByteArray key = QByteArray::fromBase64(text.trimmed());
    if (key.size() != static_cast<qsizetype>(PasswordSeal::kKeyBytes)) return std::nullopt;
    return key;
}

// The key file: read when it is there, made (0600, never replacing one) when not.
std::optional<QByteArray> keyFromFile() {
    const QString path = keyFilePath();
    QDir().mkpath(QFileInfo(path).path());
    const QByteArray encoded = QFile::encodeName(path);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const SafeFiles::Opened file = SafeFiles::openForReading(AT_FDCWD, encoded.constData());
        if (file.error == 0) {
            QByteArray bytes;
            std::optional<QByteArray> key;
            if (SafeFiles::readAll(file.fd.get(), bytes) == 0) key = decodeKey(bytes);
            if (!key) qCWarning(lcStore) << "the key file of link passwords cannot be read:" << path;
            return key;
        }
        if (file.error != ENOENT) {
            qCWarning(lcStore) << "the key file of link passwords cannot be opened:" << path << strerror(file.error);
            return std::nullopt;
        }
        const QByteArray key = PasswordSeal::randomBytes(PasswordSeal::kKeyBytes);
        const QByteArray hidden = encoded + ".new-" + PasswordSeal::randomBytes(6).toHex();
        const int out = ::open(hidden.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (out < 0) return std::nullopt;
        const QByteArray text = key.toBase64() + '\n';
        const bool written = ::write(out, text.constData(), static_cast<size_t>(text.size())) == text.size() &&
                             ::fsync(out) == 0;
        ::close(out);
        // Linked to the final name only when complete; a second maker loses the race and reads the winner's key.
        const bool named = written && ::link(hidden.constData(), encoded.constData()) == 0;
        ::unlink(hidden.constData());
        if (named) return key;
        if (!written) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::shared_ptr<PasswordSeal> PasswordSeal::standard() {
    static std::mutex making;
    static std::weak_ptr<PasswordSeal> made;
    std::lock_guard guard(making);
    if (auto seal = made.lock()) return seal;

    std::optional<QByteArray> key;
    const Platform::Keyring::Answer answer = Platform::Keyring::lookup(kKeyringUse);
    if (answer.answered) {
        if (answer.secret) key = decodeKey(*answer.secret);
        if (!key) {
            const QByteArray fresh = randomBytes(kKeyBytes);
            if (Platform::Keyring::store(kKeyringUse, kKeyringLabel, fresh.toBase64())) key = fresh;
        }
    }
    if (!key) key = keyFromFile();
    if (!key) qCWarning(lcStore) << "no lasting key for link passwords: they are sealed for this run only";
    auto seal = std::make_shared<PasswordSeal>(key.value_or(QByteArray()));
    made = seal;
    return seal;
}

PasswordSeal::PasswordSeal(QByteArray key) : key_(std::move(key)) {
    if (key_.size() != static_cast<qsizetype>(kKeyBytes)) key_ = randomBytes(kKeyBytes);
}

QByteArray PasswordSeal::randomBytes(std::size_t n) {
    QByteArray out(static_cast<qsizetype>(n), '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(n)) != 1)
        throw std::runtime_error("the system's random source failed");
    return out;
}

bool PasswordSeal::looksSealed(const QString& text) { return text.startsWith(QLatin1String(kPrefix)); }

QString PasswordSeal::seal(const QString& password) const {
    const QByteArray plain = password.toUtf8();
    const QByteArray nonce = randomBytes(kNonce);
    QByteArray out(kNonce + plain.size() + kTag, '\0');
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    std::memcpy(o, nonce.constData(), kNonce);
    CipherContext c;
    int n = 0, tail = 0;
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
    const auto decoded = QByteArray::fromBase64Encoding(text.mid(int(sizeof kPrefix - 1)).toLatin1(),
                                                        QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() < kNonce + kTag) return std::nullopt;
    const QByteArray& in = decoded.decoded;
    const auto* i = reinterpret_cast<const unsigned char*>(in.constData());
    const int length = static_cast<int>(in.size()) - kNonce - kTag;
    QByteArray plain(length, '\0');
    QByteArray tag = in.right(kTag);
    CipherContext c;
    int n = 0, tail = 0;
    const bool ok =
        c.ctx && EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonce, nullptr) == 1 &&
        EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key_.constData()), i) == 1 &&
        EVP_DecryptUpdate(c.ctx, nullptr, &n, reinterpret_cast<const unsigned char*>(kContext),
                          static_cast<int>(sizeof kContext - 1)) == 1 &&
        EVP_DecryptUpdate(c.ctx, reinterpret_cast<unsigned char*>(plain.data()), &n, i + kNonce, length) == 1 &&
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, kTag, tag.data()) == 1 &&
        EVP_DecryptFinal_ex(c.ctx, reinterpret_cast<unsigned char*>(plain.data()) + n, &tail) == 1;
    if (!ok) return std::nullopt;
    return QString::fromUtf8(plain);
}

}  // namespace wendle
