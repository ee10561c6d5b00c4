// The settings of versions that named no organisation are taken over once.
#include "VeskarApp/SettingsOrigin.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Runs the takeover three times against one temporary folder: with no old file, with one that
// shares a key with the newer settings, and again after both sides have changed.
TEST(SettingsOrigin, TheOldFileIsReadOnceAndNeverReplacesNewerKeys) {
    QTemporaryDir dir;
    const QString oldPath = dir.filePath(QStringLiteral("Unknown Organization/Veskar.conf"));
    QSettings newer(dir.filePath(QStringLiteral("Veskar/Veskar.conf")), QSettings::IniFormat);

    SettingsOrigin::adoptOld(newer, oldPath);  // no old file: nothing happens, and it is looked for again
    EXPECT_TRUE(newer.allKeys().isEmpty());
    {
        // The inner scope matters: the QSettings destructor writes pending keys out, so the old
        // file is on disk before the takeover looks for it.
        QSettings old(oldPath, QSettings::IniFormat);
        old.setValue(QStringLiteral("veskar main window/geometry"), QByteArray("frame"));
        old.setValue(QStringLiteral("shared"), QStringLiteral("old"));
    }
    // Set on both sides, so the takeover has a conflict to settle: "new" must survive "old".
    newer.setValue(QStringLiteral("shared"), QStringLiteral("new"));
    SettingsOrigin::adoptOld(newer, oldPath);
    EXPECT_EQ(newer.value(QStringLiteral("veskar main window/geometry")).toByteArray(), QByteArray("frame"));
    EXPECT_EQ(newer.value(QStringLiteral("shared")).toString(), QStringLiteral("new"));

    {
        QSettings old(oldPath, QSettings::IniFormat);
        old.setValue(QStringLiteral("written later"), 1);
    }
    // Removing an adopted key makes a second read visible, since that would bring the geometry
    // back.
    newer.remove(QStringLiteral("veskar main window"));
    SettingsOrigin::adoptOld(newer, oldPath);
    EXPECT_FALSE(newer.contains(QStringLiteral("written later")));
    EXPECT_FALSE(newer.contains(QStringLiteral("veskar main window/geometry")));
}
