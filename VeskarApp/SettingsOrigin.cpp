/*
 * Sets the names from which QSettings derives its default path, and carries settings over from the
 * older file. nameTheProgram() must run before a default QSettings is made.
 */
#include "VeskarApp/SettingsOrigin.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace SettingsOrigin {

namespace {
const char* const kAdoptedKey = "settings/old file read";
}

void nameTheProgram() {
    QCoreApplication::setOrganizationName(QStringLiteral("Veskar"));
    QCoreApplication::setApplicationName(QStringLiteral("Veskar"));
}

QString oldFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Unknown Organization/Veskar.conf");
}

void adoptOld(QSettings& into, const QString& oldFile) {
    // Without an old file no mark is set, so the next call looks again.
    if (into.value(QString::fromLatin1(kAdoptedKey), false).toBool() || !QFileInfo(oldFile).isFile()) return;
    const QSettings old(oldFile, QSettings::IniFormat);
    for (const QString& key : old.allKeys())
        if (!into.contains(key)) into.setValue(key, old.value(key));
    // With the mark set, a key later removed from `into` isn't copied back.
    into.setValue(QString::fromLatin1(kAdoptedKey), true);
    into.sync();
}

}  // namespace SettingsOrigin
