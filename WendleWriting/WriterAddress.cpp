#include "WendleWriting/WriterAddress.h"

#include <QHostAddress>
#include <QSettings>
#include <map>
#include <memory>

namespace wendle {

namespace {

std::unique_ptr<QSettings> openWriterSettings(const QString& file) {
    if (file.isEmpty()) return std::make_unique<QSettings>();
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

}  // namespace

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

WriterSetting::WriterSetting(QString file) : file_(std::move(file)) {
    // One address in memory per settings file, while any setting of it lives.
    static std::mutex mutex;
    static std::map<QString, std::weak_ptr<Kept>> all;
    const std::lock_guard lock(mutex);
    std::weak_ptr<Kept>& shared = all[file_];
    kept_ = shared.lock();
    if (!kept_) shared = kept_ = std::make_shared<Kept>();
}

QString WriterSetting::read() const {
    const std::lock_guard lock(kept_->mutex);
    if (!kept_->text) kept_->text = openWriterSettings(file_)->value(QLatin1String(kKey)).toString();
    return *kept_->text;
}

bool WriterSetting::write(const QString& text) const {
    auto settings = openWriterSettings(file_);
    const QString key = QLatin1String(kKey);
    const QVariant before = settings->value(key);
    const auto keep = [&](const QVariant& value) {
        if (value.isValid()) settings->setValue(key, value);
        else settings->remove(key);
    };
    keep(text.isEmpty() ? QVariant() : QVariant(text));
    settings->sync();
    if (settings->status() == QSettings::NoError) {
        const std::lock_guard lock(kept_->mutex);
        kept_->text = text;
        return true;
    }
    // The settings may keep in memory what failed to be written: this run goes
    // on with the old address, as the next launch would.
    keep(before);
    const std::lock_guard lock(kept_->mutex);
    kept_->text = before.toString();
    return false;
}

}  // namespace wendle
