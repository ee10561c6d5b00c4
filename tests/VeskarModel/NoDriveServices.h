#pragma once
#include "VeskarModel/BackgroundGate.h"
#include "VeskarModel/Drives/DriveServices.h"

#include <QObject>
#include <QThreadPool>
#include <memory>
#include <stdexcept>
#include <vector>

// What a drive's session reaches of the program, standing alone: nothing
// the session's work is asked to do here reaches it.
class NoDriveServices final : public DriveServices {
public:
    Catalog& catalog() const override { throw std::logic_error("no catalog"); }
    QThreadPool& backgroundPool() override { return pool_; }
    QThreadPool& readPool() override { return pool_; }
    QThreadPool& userPool() override { return pool_; }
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
    bool dropFreshMount(const QString&) override { return false; }
    Task refreshThen(std::function<void()>) override { return Tasks::done(); }
    void drivePartChanged(const QString&, DrivePart part) override { told.push_back(part); }
    bool knowsWholeDrive(const QString&) const override { return false; }
    int knowDays() const override { return 14; }
    bool knowPaused(const QString&) const override { return false; }
    bool cardWork() const override { return false; }
    void wholeDriveKnown(const QString&) override {}
    bool cardsSettling() const override { return false; }
    double watchMinInterval() const override { return 30; }
    void readQuietly(const QString&, const QString&) override {}
    void requestCheck2() override {}
    void requestCheck2IfDue() override {}
    void requestCheck2AfterRefresh() override {}
    void tellFailure(const std::exception_ptr&, const QString&, ModelMessage) override {}
    void setMessage(ModelMessage) override {}
    Task letGoOfBackups(const QString&) override { return Tasks::done(); }
    Task volumeWillUnmount(const QString&) override { return Tasks::done(); }
    Task drivesGone() override { return Tasks::done(); }
    void cardEjecting(const QString&, bool) override {}

    std::vector<DrivePart> told;

private:
    QThreadPool pool_;
    QObject landing_;
    std::shared_ptr<BackgroundGate> gate_ = std::make_shared<BackgroundGate>();
};
