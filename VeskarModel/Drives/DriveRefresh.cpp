#include "VeskarModel/Drives/DriveRefresh.h"

#include "VeskarCore/Checks/Mounts.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Files/WorkContext.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Drives/DriveRefreshHost.h"
#include "VeskarModel/Drives/KnownDrives.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"

#include <exception>
#include <map>
#include <optional>
#include <utility>

namespace {

// A read off the GUI thread: what it read (none: the drives stay as last read) and the asks it answers.
struct DriveRefreshRead {
    std::optional<DrivesNow> read;
    std::vector<RefreshAsk> covered;
    int64_t asked = 0;
};

}  // namespace

DriveRefresh::DriveRefresh(DriveRefreshHost& host, KnownDrives& known, DriveList& list, const DriveSessions& sessions,
                           QObject* parent)
    : QObject(parent), host_(host), known_(known), list_(list), sessions_(sessions) {}

DrivesNow DriveRefresh::read(std::vector<DriveRecord> all) {
    DrivesNow now;
    for (DriveRecord& record : all) {
        if (Mounts::allowsDrive(record)) now.drives.push_back(std::move(record));
    }
    for (const DriveRecord& record : now.drives) {
        if (std::optional<QString> mount = Mounts::currentMount(record)) now.mounts[record.uuid] = *mount;
    }
    return now;
}

DrivesNow DriveRefresh::readNow(Catalog& catalog) {
    std::vector<DriveRecord> all;
    try {
        all = catalog.drives();
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the drives"));
        // Read as no drives; the next refresh that reads brings them back.
    }
    return read(std::move(all));
}

void DriveRefresh::now() { publish(readNow(host_.catalog())); }

Tasks::Task DriveRefresh::offThread(std::function<void()> then) {
    const Tasks::Promise done = Tasks::startedPromise();
    asked_.push_back(RefreshAsk{done, std::move(then)});
    // While a read runs, the asks wait for one more read after it.
    if (!reading_) readOffThread();
    return done->future();
}

void DriveRefresh::soon() {
    host_.trackJob([this] { return offThread(); });
}

Tasks::Task DriveRefresh::then(std::function<void()> then) {
    const Tasks::Promise done = Tasks::startedPromise();
    host_.trackJob([this, then = std::move(then), done] {
        return offThread([then, done] {
            then();
            done->finish();
        });
    });
    return done->future();
}

void DriveRefresh::readOffThread() {
    reading_ = true;
    DriveRefreshRead state{std::nullopt, std::exchange(asked_, {}), ask()};
    Catalog* catalog = &host_.catalog();
    // The mount table and the volumes' facts are read there too, with this
    // thread's settings (the volumes that count as unplugged): the flow's work
    // context carries them.
    Flow<DriveRefreshRead>(this, host_.userPool(), QStringLiteral("reading the drives and mounts"), std::move(state))
        .step(
            [catalog](DriveRefreshRead&, const WorkContext&) -> std::optional<DrivesNow> {
                std::vector<DriveRecord> all;
                try {
                    all = catalog->drives();
                } catch (const std::exception&) {
                    // The drives stay as last read; the next refresh reads them again.
                    ModelFailure::passedOver(QStringLiteral("reading the drives"));
                    return std::nullopt;
                }
                return read(std::move(all));
            },
            [](DriveRefreshRead& s, std::optional<DrivesNow> read) { s.read = std::move(read); })
        .start([this](DriveRefreshRead& s, const FlowResult&) {
            reading_ = false;
            // Drives read after this one was asked and landed already stand.
            if (s.read) publish(std::move(*s.read), s.asked);
            for (const RefreshAsk& ask : s.covered) {
                if (ask.then) ask.then();
                ask.done->finish();
            }
            if (!asked_.empty()) readOffThread();
        });
}

void DriveRefresh::publish(DrivesNow now) { publish(std::move(now), ask()); }

bool DriveRefresh::publish(DrivesNow now, int64_t readAt) {
    // Drives of a read asked after this one landed already stand. One asked
    // before it that landed first does not: a look at a volume reads the
    // drives with it while a refresh asked earlier may still be on its way,
    // having read them before the look (a card's rows not yet written).
    if (readAt <= landedAt_) return false;
    landedAt_ = readAt;
    // A last-seen stamp still being written shows over what was read before it.
    for (DriveRecord& d : now.drives) {
        if (const Date* stamp = known_.value(d.uuid, &KnownDrive::shownLastSeen)) d.lastSeen = *stamp;
    }
    const SessionValues<QString> mounts{sessions_, &DriveSession::mount};
    const std::map<QString, QString> before = mounts.snapshot();
    list_.set(std::move(now.drives));
    emit changed(Part::drives);

    // A volume that has come (back) at a mount point is readable there, even
    // while the follow-up of an eject of what was mounted there before waits.
    for (const auto& [id, mount] : now.mounts) {
        const auto was = before.find(id);
        if (was == before.end() || was->second != mount) ReadOnlyFile::volumeReleased(mount);
    }
    // Each drive's session keeps where it is mounted now.
    for (const auto& [id, session] : sessions_) {
        if (!now.mounts.contains(id)) session->setMount(std::nullopt);
    }
    for (const auto& [id, mount] : now.mounts) host_.driveSession(id).setMount(mount);
    emit changed(Part::mounts);
    host_.drivesLanded(before);
    return true;
}
