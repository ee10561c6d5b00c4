#pragma once
#include "Common/Date.h"
#include "Common/Tasks.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarModel/Hooks.h"
#include "VeskarModel/ModelMessage.h"

#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <functional>
#include <optional>

class CopyOutcomes;
class Popover;
class SortSession;

// What the file-manager windows side by side and the folder question need of
// the rest of the program, and nothing more: the catalog for use off the GUI
// thread, the pool, the clock and the hooks, where drives are mounted and
// their folder layouts, the working drive, the sort window, what the user has
// in view (the popover's card, the selection, a copy's result) and the
// message. The model implements it; SideBySideWindows reaches the program only
// through it. Everything here is called on the GUI thread.
class SideBySideWindowsHost {
public:
    using Task = Tasks::Task;

    virtual Catalog& catalog() const = 0;
    virtual QThreadPool& userPool() = 0;
    virtual Date now() const = 0;
    virtual ModelHooks& hooks() = 0;
    // Runs a job as a tracked task (the model's idle() waits for it).
    virtual Task trackJob(std::function<Task()> job) = 0;

    virtual std::optional<QString> mountOf(const QString& id) const = 0;
    // The working drive cards are copied to when none is picked for them.
    virtual std::optional<DriveRecord> workingDrive() const = 0;
    // The working drive the card is copied to now (CopyTargets::target).
    virtual std::optional<DriveRecord> target(const std::optional<QString>& card) const = 0;
    // A drive's folder layout as last read or saved; none before a read landed.
    virtual std::optional<FolderTemplate> driveLayout(const QString& drive) const = 0;
    // Reads the drives' layouts off the GUI thread; `then` runs once they landed.
    virtual Task readLayouts(const QStringList& drives, std::function<void()> then) = 0;
    virtual SortSession& sorting() = 0;

    virtual Popover& popover() = 0;
    virtual const std::optional<QString>& selection() const = 0;
    // The copy result showing, if any (CopyOutcomes::result).
    virtual const CopyOutcomes& copyOutcomes() const = 0;
    virtual void setMessage(ModelMessage message) = 0;

protected:
    SideBySideWindowsHost() = default;
    ~SideBySideWindowsHost() = default;
    SideBySideWindowsHost(const SideBySideWindowsHost&) = delete;
    SideBySideWindowsHost& operator=(const SideBySideWindowsHost&) = delete;
};
