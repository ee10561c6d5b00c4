#pragma once
#include "Common/Tasks.h"
#include "VeskarModel/Settings/KeptSettings.h"

#include <functional>

class Catalog;

// What an object that keeps settings needs of the model: the settings it
// keeps in memory (read with start-up) and the queue that writes them off the
// GUI thread. The model implements it privately.
class KeptSettingsHost {
public:
    virtual const KeptSettings& keptSettings() const = 0;
    // Changes the kept settings; the model announces Field::settings when they differ.
    virtual void changeKeptSettings(const std::function<void(KeptSettings&)>& edit) = 0;
    // Writes settings off the GUI thread, one at a time in the order asked for (idle() waits for it).
    virtual Tasks::Task writeSettingsLater(std::function<void(Catalog&)> write) = 0;
    // A setting the user chose, written the same way; one the catalog refuses
    // is told to the user (the choice holds for this run only).
    virtual Tasks::Task keepSettingLater(std::function<void(Catalog&)> write) = 0;

protected:
    KeptSettingsHost() = default;
    ~KeptSettingsHost() = default;
    KeptSettingsHost(const KeptSettingsHost&) = delete;
    KeptSettingsHost& operator=(const KeptSettingsHost&) = delete;
};
