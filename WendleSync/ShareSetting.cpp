/*
 * Keeps the share service's settings in one record per settings file, filled from the file by
 * whichever getter or hold call comes first. Getters and hold calls take the record's mutex, while
 * the write calls touch only the file, so a new value is read back only once it is also held.
 */
#include "WendleSync/ShareSetting.h"

#include "Common/SettingsFile.h"
#include "WendleSync/WendleSync.h"

namespace wendle {

// One setting in memory per settings file, while any setting of it lives.
ShareSetting::ShareSetting(QString file) : file_(std::move(file)), kept_(SettingsFile::shared<Kept>(file_)) {}

ShareSetting::Kept& ShareSetting::kept() const {
    if (!kept_->read) {
        kept_->address = SettingsFile::value(file_, QLatin1String(WendleSync::kServerKey)).toString();
        const QVariant host = SettingsFile::value(file_, QLatin1String(kHostKey));
        // A missing key leaves the host at none, which callers can tell from a host saved as empty
        // text.
        if (host.isValid()) kept_->host = host.toString();
        kept_->deadlineMs =
            WendleSync::callDeadlineMs(SettingsFile::value(file_, QLatin1String(WendleSync::kCallDeadlineKey)));
        // Set last: a read that threw before this line would be done again by the next caller.
        kept_->read = true;
    }
    return *kept_;
}

QString ShareSetting::address() const {
    const std::lock_guard lock(kept_->mutex);
    return kept().address;
}

std::optional<QString> ShareSetting::host() const {
    const std::lock_guard lock(kept_->mutex);
    return kept().host;
}

int ShareSetting::deadlineMs() const {
    const std::lock_guard lock(kept_->mutex);
    return kept().deadlineMs;
}

bool ShareSetting::writeAddress(const QString& text) const {
    return SettingsFile::write(file_, QLatin1String(WendleSync::kServerKey), text.isEmpty() ? QVariant() : QVariant(text));
}

bool ShareSetting::writeHost(const QString& host) const { return SettingsFile::write(file_, QLatin1String(kHostKey), host); }

void ShareSetting::holdAddress(const QString& text) const {
    const std::lock_guard lock(kept_->mutex);
    // Goes through `kept()` so that the file is read before the new text is set. Otherwise a later
    // first read would put the file's value over it.
    kept().address = text;
}

void ShareSetting::holdHost(const QString& host) const {
    const std::lock_guard lock(kept_->mutex);
    kept().host = host;
}

}  // namespace wendle
