/*
 * Stands in for the services a drive's session calls by answering most questions with nothing and
 * turning most requests into no-ops. The class is also the host of the GettingToKnow and
 * BackupCheck objects it holds, so their calls come back to the private overrides below. What it
 * does keep is small: the settings, which can be edited in memory, and the list of drive parts
 * reported as changed, which a test can read afterwards.
 */
#pragma once
#include "VeskarModel/BackgroundGate.h"
#include "VeskarModel/Drives/BackupCheck.h"
#include "VeskarModel/Drives/BackupCheckHost.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Drives/DriveServices.h"
#include "VeskarModel/Drives/DriveSessions.h"
#include "VeskarModel/Drives/GettingToKnow.h"
#include "VeskarModel/Drives/GettingToKnowHost.h"
#include "VeskarModel/Drives/KnownDrives.h"
#include "VeskarModel/JobChain.h"
#include "VeskarModel/Settings/KeptSettings.h"
#include "VeskarModel/StopFlags.h"

#include <QObject>
#include <QThreadPool>
#include <memory>
#include <stdexcept>
#include <vector>

// What a drive's session reaches of the program, standing alone: nothing
// the session's work is asked to do here reaches it. Getting to know runs by
// the settings as start-up reads them with none stored (14 days back, no
// whole drive, no pause); with no backup drive listed, the backup check
// asked for has nothing to check.
class NoDriveServices final : public DriveServices, private GettingToKnowHost, private BackupCheckHost {
public:
    // A reference can't say "none" as the optionals below do, so asking for the catalog throws
    // instead.
    Catalog& catalog() const override { throw std::logic_error("no catalog"); }
    // All three pools are one, so jobs of every sort share its thread limit, and waiting for that
    // pool waits for them all.
    QThreadPool& backgroundPool() override { return pool_; }
    QThreadPool& readPool() override { return pool_; }
    QThreadPool& userPool() override { return pool_; }
    // The function returned is empty: test it before calling, as calling it throws
    // std::bad_function_call.
    std::function<void(const QString&)> backupWalked() const override { return {}; }
    QObject* landing() override { return &landing_; }
    Date now() const override { return Date::now(); }
    Date knowToday() const override { return Date::now(); }
    std::shared_ptr<BackgroundGate> gate() const override { return gate_; }
    void keepGateInStep() override {}
    void syncGate() override {}
    std::optional<DriveRecord> drive(const std::optional<QString>&) const override { return std::nullopt; }
    std::vector<DriveRecord> workingDrives() const override { return {}; }
    std::optional<DriveRecord> target(const std::optional<QString>&) const override { return std::nullopt; }
    void readInChain(const QString&, const QString&, DriveRole) override {}
    std::optional<QString> mountOf(const QString&) const override { return std::nullopt; }
    void setBusy(const QString&, const std::optional<QString>&) override {}
    // The follow-up passed in is dropped and never run, so nothing may count on its effects.
    Task refreshThen(std::function<void()>) override { return Tasks::done(); }
    // Keeps the part but not the drive's id, in call order and with repeats: two reports of one
    // part leave two entries.
    void drivePartChanged(const QString&, DrivePart part) override { told.push_back(part); }
    GettingToKnow& gettingToKnow() override { return know_; }
    bool cardWork() const override { return false; }
    bool asleep() const override { return false; }
    bool lettingGo(const QString&) const override { return false; }
    bool cardsSettling() const override { return false; }
    double watchMinInterval() const override { return 30; }
    void readQuietly(const QString&, const QString&) override {}
    void checkSafeCardsAgainst(const QString&) override {}
    ::BackupCheck& backupCheck() override { return check_; }
    void tellFailure(const std::exception_ptr&, const QString&, ModelMessage) override {}
    void setMessage(ModelMessage) override {}
    Task letGoOfBackups(const QString&) override { return Tasks::done(); }
    void backupsMayReturn(const QString&) override {}
    void backupDriveRead(const QString&) override {}
    Task volumeWillUnmount(const QString&) override { return Tasks::done(); }
    Task drivesGone() override { return Tasks::done(); }
    void cardEjecting(const QString&, bool) override {}
    void ejectUnderway(const QString&, bool) override {}

    std::vector<DrivePart> told;

private:
    const KeptSettings& keptSettings() const override { return kept_; }
    // The edit runs at once on the kept settings, so keptSettings() shows the change as soon as
    // this returns.
    void changeKeptSettings(const std::function<void(KeptSettings&)>& edit) override { edit(kept_); }
    // The write is dropped unrun, so it never needs the catalog that catalog() refuses to give.
    Task writeSettingsLater(std::function<void(Catalog&)>) override { return Tasks::done(); }
    Task keepSettingLater(std::function<void(Catalog&)>) override { return Tasks::done(); }
    std::vector<DriveRecord> connectedWorking() const override { return {}; }
    void backupResultsChanged() override {}
    void refreshOnlyOnComputer() override {}
    void settleBackups() override {}

    // Members are built in the order declared and destroyed in reverse. Those below that take
    // references must stay after what they refer to: jobs_ after the pool and stop flags, list_
    // after sessions_, know_ after all of these.
    QThreadPool pool_;
    QObject landing_;
    std::shared_ptr<BackgroundGate> gate_ = std::make_shared<BackgroundGate>();
    KeptSettings kept_;
    StopFlags stops_;
    // Named from the top: test fixtures built in the same batch share these names.
    ::JobChain jobs_{pool_, stops_};
    KnownDrives known_;
    DriveSessions sessions_;
    DriveList list_{sessions_};
    GettingToKnow know_{*this, known_, sessions_, list_, jobs_};
    ::BackupCheck check_{*this, known_, list_};
};
