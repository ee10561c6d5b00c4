#pragma once
#include "Common/Date.h"
#include "Common/Tasks.h"
#include "VeskarCore/Drives/DriveScope.h"
#include "VeskarCore/Status/AutoUpdate.h"
#include "VeskarModel/Hooks.h"

#include <functional>

class Catalog;

// What the release notes, open at login and the quiet updates need of the
// model: the shell's hooks they call, the drive scope (nothing of the kind
// runs in the fake one), a tracked job (idle() waits for it), whether the
// intro is done, the catalog and clock the quiet relaunch's mark is kept
// with, and what the model's own work is doing now. The model implements it
// privately.
class LoginAndUpdatesHost {
public:
    virtual ModelHooks& hooks() = 0;
    virtual DriveScope scope() const = 0;
    virtual Tasks::Task trackJob(std::function<Tasks::Task()> job) = 0;
    virtual bool introDone() const = 0;
    virtual Catalog& catalog() const = 0;
    virtual Date now() const = 0;
    // The model's side of the moment the quiet-update policy sees: copies,
    // backups, reads and checks, cards in, checks off, the intro.
    virtual AutoUpdate::Now workNow() = 0;

protected:
    LoginAndUpdatesHost() = default;
    ~LoginAndUpdatesHost() = default;
    LoginAndUpdatesHost(const LoginAndUpdatesHost&) = delete;
    LoginAndUpdatesHost& operator=(const LoginAndUpdatesHost&) = delete;
};
