/*
 * Adopts the older settings file and copies the settings on a reader thread, then holds the copy
 * from the calling thread.
 */
#include "VeskarApp/StartUpSettings.h"

#include "Common/ProgramSettings.h"
#include "VeskarApp/OffTheGuiThread.h"
#include "VeskarApp/SettingsOrigin.h"

#include <QSettings>

namespace StartUpSettings {

void read(const std::function<void()>& beforeRead) {
    ProgramSettings::Copy copy;
    runOffTheGuiThread(QStringLiteral("settings reader"), [&copy, &beforeRead] {
        if (beforeRead) beforeRead();
        {
            // This object must end before readFile: its destructor writes out pending changes.
            QSettings settings;
            SettingsOrigin::adoptOld(settings, SettingsOrigin::oldFile());
        }
        copy = ProgramSettings::readFile();
    });
    ProgramSettings::hold(std::move(copy));
}

}  // namespace StartUpSettings
