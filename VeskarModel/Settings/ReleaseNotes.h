#pragma once
#include "Common/Tasks.h"
#include "VeskarCore/Status/ReleaseNotes.h"

#include <QObject>
#include <QString>
#include <optional>

class LoginAndUpdatesHost;
class SettingWrites;

// The release notes of a version, shown once after the intro; a first run
// only records its version as seen ("notes.seen"). Which version was seen is
// read and written on the queue of setting writes, and the shell's hook
// called when that lands. The model owns one (releaseNotes()); it reaches the
// rest only through LoginAndUpdatesHost.
class ReleaseNotes final : public QObject {
    Q_OBJECT

public:
    ReleaseNotes(LoginAndUpdatesHost& host, SettingWrites& writes, QObject* parent = nullptr);

    // Notes shown beside the program's own, by version (start-up's updateNotesExtra).
    void setExtra(UpdateNotes::Table extra) { extra_ = std::move(extra); }
    // Shows the notes of this version once, after the intro. Does nothing in
    // the fake drive scope unless `inTests`, nor while held. The catalog is
    // read off the GUI thread; ends once the notes were shown or found not due.
    Tasks::Task checkUpdateNotes(bool inTests);
    // No release notes for the rest of this run, also from a check under way.
    void holdUpdateNotes() { held_ = true; }

    static inline const char* const seenSetting = "notes.seen";

private:
    // What a check read: the version seen before it, and whether its notes are due.
    struct Seen {
        std::optional<QString> before;
        bool due = false;
    };

    LoginAndUpdatesHost& host_;
    SettingWrites& writes_;
    UpdateNotes::Table extra_;
    bool held_ = false;
};
