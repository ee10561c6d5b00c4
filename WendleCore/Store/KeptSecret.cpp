#include "WendleCore/Store/KeptSecret.h"

#include "Common/SafeFiles.h"
#include "Platform/Folders.h"
#include "Platform/Keyring.h"
#include "WendleCore/Store/StoreLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace wendle {

KeptSecret::KeptSecret(QString use, QString label, QString fileName)
    : use_(std::move(use)), label_(std::move(label)), fileName_(std::move(fileName)) {}

QString KeptSecret::filePath() const { return Platform::applicationSupportFolder() + u'/' + fileName_; }

QString KeptSecret::staleMarkPath() const { return filePath() + QStringLiteral(".keyring-stale"); }

bool KeptSecret::markKeyringStale() const {
    const QString path = staleMarkPath();
    QDir().mkpath(QFileInfo(path).path());
    const int out = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        qCWarning(lcStore) << "the keyring's" << fileName_ << "cannot be marked as replaced:" << strerror(errno);
        return false;
    }
    ::close(out);
    SafeFiles::syncFolder(QFileInfo(path).path());
    return true;
}

void KeptSecret::keyringCaughtUp() const {
    QFile::remove(filePath());
    QFile::remove(staleMarkPath());
}

KeptSecret::Found KeptSecret::fromFile(const Check& usable) const {
    const QByteArray encoded = QFile::encodeName(filePath());
    const SafeFiles::Opened file = SafeFiles::openForReading(AT_FDCWD, encoded.constData());
    if (file.error == ENOENT) return {};
    QByteArray bytes;
    const int error = file.error != 0 ? file.error : SafeFiles::readAll(file.fd.get(), bytes);
    if (error != 0) {
        qCWarning(lcStore) << "the key file" << fileName_ << "cannot be read:" << strerror(error);
        return {std::nullopt, true};
    }
    bytes = bytes.trimmed();
    if (bytes.isEmpty() || (usable && !usable(bytes))) {
        qCWarning(lcStore) << "the key file" << fileName_ << "holds no usable key";
        return {std::nullopt, true};
    }
    return {bytes, false};
}

std::optional<QByteArray> KeptSecret::read(const Check& usable) const { return look(usable).secret; }

KeptSecret::Found KeptSecret::look(const Check& usable) const {
    if (QFileInfo::exists(staleMarkPath())) {
        // Kept or forgotten here while the keyring was away: the file says
        // what is kept, and the keyring follows once it answers.
        Found kept = fromFile(usable);
        // A file that is there but gives no key still holds the one kept
        // last: nothing follows it, and nothing is removed.
        if (kept.fileUnusable) return kept;
        if (Platform::Keyring::lookup(use_).answered &&
            (kept.secret ? Platform::Keyring::store(use_, label_, *kept.secret) : Platform::Keyring::remove(use_)))
            keyringCaughtUp();
        return kept;
    }
    const Platform::Keyring::Answer answer = Platform::Keyring::lookup(use_);
    if (answer.secret && !answer.secret->isEmpty() && (!usable || usable(*answer.secret))) return {answer.secret};
    return fromFile(usable);
}

bool KeptSecret::writeFile(const QByteArray& secret, bool replace) const {
    const QString path = filePath();
    QDir().mkpath(QFileInfo(path).path());
    const QByteArray encoded = QFile::encodeName(path);
    const QByteArray hidden = encoded + ".new-" + QUuid::createUuid().toString(QUuid::Id128).left(12).toLatin1();
    const int out = ::open(hidden.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) return false;
    const QByteArray text = secret + '\n';
    const bool written = SafeFiles::writeAll(out, text.constData(), std::size_t(text.size())) == 0 && ::fsync(out) == 0;
    ::close(out);
    // Named only when complete. Without `replace` a second maker loses the
    // race and reads the winner's secret.
    bool named = false;
    if (written) named = replace ? ::rename(hidden.constData(), encoded.constData()) == 0
                                 : ::link(hidden.constData(), encoded.constData()) == 0;
    ::unlink(hidden.constData());
    if (named) SafeFiles::syncFolder(QFileInfo(path).path());
    return named;
}

KeptSecret::Found KeptSecret::readOrMake(const std::function<QByteArray()>& make, const Check& usable,
                                         bool besideUnusable) const {
    const bool marked = QFileInfo::exists(staleMarkPath());
    Found kept = look(usable);
    // A file that gives no secret may hold the only copy of one: the one kept
    // last (marked), or one made while the keyring was away. A new one would
    // take its place for good; one in the keyring beside it leaves it be.
    if (kept.secret) return kept;
    const bool answered = Platform::Keyring::lookup(use_).answered;
    if (kept.fileUnusable && (!besideUnusable || marked || !answered)) return kept;
    const QByteArray fresh = make();
    if (answered && Platform::Keyring::store(use_, label_, fresh)) {
        QFile::remove(staleMarkPath());
        return {fresh};
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (writeFile(fresh, false)) return {fresh};
        if (Found other = fromFile(usable); other.secret) return other;
    }
    return {};
}

std::vector<QByteArray> KeptSecret::readAll(const Check& usable) const {
    std::vector<QByteArray> all;
    if (auto first = read(usable)) all.push_back(std::move(*first));
    // Forgotten or replaced here while the keyring was away: its own is stale.
    if (QFileInfo::exists(staleMarkPath())) return all;
    const Platform::Keyring::Answer answer = Platform::Keyring::lookup(use_);
    if (answer.secret && !answer.secret->isEmpty() && (!usable || usable(*answer.secret)) &&
        std::find(all.begin(), all.end(), *answer.secret) == all.end())
        all.push_back(*answer.secret);
    if (auto file = fromFile(usable).secret; file && std::find(all.begin(), all.end(), *file) == all.end())
        all.push_back(std::move(*file));
    return all;
}

bool KeptSecret::keep(const QByteArray& secret) const {
    if (Platform::Keyring::lookup(use_).answered && Platform::Keyring::store(use_, label_, secret)) {
        // An older file would stand in for the keyring on a run without one.
        keyringCaughtUp();
        return true;
    }
    // Whatever the keyring holds is older than this.
    return writeFile(secret, true) && markKeyringStale();
}

bool KeptSecret::forget() const {
    const QString path = filePath();
    if (QFileInfo::exists(path) && !QFile::remove(path)) return false;
    if (Platform::Keyring::lookup(use_).answered && Platform::Keyring::remove(use_)) {
        QFile::remove(staleMarkPath());
        return !Platform::Keyring::lookup(use_).secret;
    }
    // The keyring away (or refusing): what it may still hold counts for
    // nothing here, and goes once it answers.
    return markKeyringStale();
}

}  // namespace wendle
