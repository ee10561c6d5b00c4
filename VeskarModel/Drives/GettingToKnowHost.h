#pragma once
#include "Common/Tasks.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Catalog/Records.h"
#include "VeskarModel/Settings/KeptSettings.h"

#include <functional>
#include <vector>

// What getting to know drives, as the registry holds it, needs of the rest of
// the program, and nothing more: the settings kept in memory it runs by (how
// many days back, the whole drives asked for) and their writes, the gate the
// background readers ask, the plugged-in working drives, and waiting for
// jobs. The model implements it; GettingToKnow reaches the program only through it.
class GettingToKnowHost {
public:
    virtual const KeptSettings& keptSettings() const = 0;
    // Changes the kept settings (announced when they differ).
    virtual void changeKeptSettings(const std::function<void(KeptSettings&)>& edit) = 0;
    // Writes settings off the GUI thread, one at a time in the order asked for.
    virtual Tasks::Task writeSettingsLater(std::function<void(Catalog&)> write) = 0;
    // A setting the user chose, written the same way; one the catalog refuses
    // is told to the user (the choice holds for this run only).
    virtual Tasks::Task keepSettingLater(std::function<void(Catalog&)> write) = 0;
    // Brings the background readers' gate in step (the user's pauses are in it).
    virtual void syncGate() = 0;
    virtual std::vector<DriveRecord> connectedWorking() const = 0;

protected:
    GettingToKnowHost() = default;
    ~GettingToKnowHost() = default;
    GettingToKnowHost(const GettingToKnowHost&) = delete;
    GettingToKnowHost& operator=(const GettingToKnowHost&) = delete;
};
