#include "WendleWriting/WriterAddress.h"

#include "Common/SettingsFile.h"

#include <QHostAddress>

namespace wendle {

WriterAddress WriterAddress::judge(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return {};
    const WriterAddress elsewhere{Kind::elsewhere, {}};
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative()) return elsewhere;
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) return elsewhere;
    if (!url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment()) return elsewhere;
    // (An "@" with nothing before it still names a user.)
    if (trimmed.section(QLatin1Char('/'), 2, 2).contains(QLatin1Char('@'))) return elsewhere;
    const QString host = url.host();  // lower case, brackets gone
    QUrl base = url;
    if (host == QLatin1String("localhost")) {
        base.setHost(QStringLiteral("127.0.0.1"));
    } else {
        QHostAddress address;
        if (host.isEmpty() || !address.setAddress(host) || !address.isLoopback()) return elsewhere;
    }
    QString path = base.path();
    while (path.endsWith(QLatin1Char('/'))) path.chop(1);
    base.setPath(path);
    return {Kind::here, base};
}

QUrl WriterAddress::at(const QString& path) const {
    QUrl url = base;
    url.setPath(base.path() + path);
    return url;
}

// One address in memory per settings file, while any setting of it lives.
WriterSetting::WriterSetting(QString file) : file_(std::move(file)), kept_(SettingsFile::shared<Kept>(file_)) {}

QString WriterSetting::read() const {
    const std::lock_guard lock(kept_->mutex);
    if (!kept_->text) kept_->text = SettingsFile::value(file_, QLatin1String(kKey)).toString();
    return *kept_->text;
}

bool WriterSetting::write(const QString& text) const {
    const bool written = SettingsFile::write(file_, QLatin1String(kKey), text.isEmpty() ? QVariant() : QVariant(text));
    const std::lock_guard lock(kept_->mutex);
    // What failed to be written leaves this run with the old address, as the next launch would.
    if (written) kept_->text = text;
    else kept_->text = SettingsFile::value(file_, QLatin1String(kKey)).toString();
    return written;
}

}  // namespace wendle
