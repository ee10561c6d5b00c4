#pragma once
#include "Common/Date.h"
#include "VeskarModel/Hooks.h"

#include <QString>
#include <QThreadPool>

class SortSession;
class SortSettings;

// What the Downloads watch and its prompt need of the rest of the program, and
// nothing more: the clock, the pool its listings run on, the hooks that show
// and hide the prompt, whether checks are off, and the sort it offers the
// downloads to. The model implements it; the watch reaches the program only
// through it. Everything here is called on the GUI thread.
class DownloadsHost {
public:
    virtual Date now() const = 0;
    // Where the folder is listed, off the GUI thread.
    virtual QThreadPool& readPool() = 0;
    virtual ModelHooks& hooks() = 0;
    virtual bool asleep() const = 0;
    // The wait before a second look at a file too young to offer (start-up's downloadsRecheckMs).
    virtual int downloadsRecheckMs() const = 0;
    // The prompt's downloads changed: its listeners look again.
    virtual void promptChanged() = 0;

    // ---- The sort the downloads are offered to ----
    // Whether the prompt pops up and how long it shows.
    virtual const SortSettings& sortSettings() const = 0;
    virtual SortSession& sorting() = 0;

protected:
    DownloadsHost() = default;
    ~DownloadsHost() = default;
    DownloadsHost(const DownloadsHost&) = delete;
    DownloadsHost& operator=(const DownloadsHost&) = delete;
};
