/*
 * Answers the pop-up choice from the host's kept settings and the rest from plain members that are
 * never stored, each accessor first checking its thread.
 */
#include "VeskarModel/Sorting/SortSettings.h"

#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarModel/Settings/KeptSettingsHost.h"

#include <QThread>

#include <utility>

SortSettings::SortSettings(KeptSettingsHost& host, QObject* parent) : QObject(parent), host_(host) {}

bool SortSettings::popsUp() const {
    onThread();
    return host_.keptSettings().sortPopsUp;
}

void SortSettings::setPopsUp(bool on) {
    onThread();
    // Changed before the catalogue write is queued, so popsUp() needn't wait for that write.
    host_.changeKeptSettings([on](KeptSettings& k) { k.sortPopsUp = on; });
    // Stored as KeptSettings::read reads it back: "off", or nothing.
    host_.keepSettingLater([on](Catalog& catalog) {
        catalog.setSetting(QStringLiteral("sort.popup"), on ? std::nullopt : std::optional<QString>(QStringLiteral("off")));
    });
}

double SortSettings::promptSeconds() const {
    onThread();
    return promptSeconds_;
}

void SortSettings::setPromptSeconds(double seconds) {
    onThread();
    promptSeconds_ = seconds;
}

// A reference to the member, which setHome() changes: work for another thread must take a copy.
const std::optional<QString>& SortSettings::home() const {
    onThread();
    return home_;
}

void SortSettings::setHome(std::optional<QString> home) {
    onThread();
    home_ = std::move(home);
}

void SortSettings::onThread() const {
    // Compiled out where Qt's assertions are off, so it stops nothing there.
    Q_ASSERT_X(QThread::currentThread() == thread(), "SortSettings", "used off the thread that owns it");
}
