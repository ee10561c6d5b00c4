#include "VeskarModel/Drives/DriveSpace.h"

#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarModel/Drives/DriveServices.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"

#include <exception>
#include <map>
#include <utility>

namespace {

using SpaceRead = std::map<QString, DriveSession::FreeSpace>;

// The free space of the drive at the mount point; none when another volume is there now.
std::optional<int64_t> freeSpaceAt(const QString& drive, const QString& mount) {
    try {
        const ReadOnlyFile::VolumeInfo info = ReadOnlyFile::volumeInfo(mount);
        if (info.uuid != drive) return std::nullopt;
        return info.free;
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the free space of ") + mount);
        return std::nullopt;
    }
}

}  // namespace

DriveSpace::DriveSpace(DriveServices& services, DriveSessions& sessions, QObject* parent)
    : QObject(parent), services_(services), sessions_(sessions) {}

Tasks::Task DriveSpace::read() {
    std::vector<std::pair<QString, QString>> plugged;
    for (const auto& [id, session] : sessions_) {
        if (!session->mount()) continue;
        const std::optional<DriveRecord> d = services_.drive(id);
        if (d && (d->role == DriveRole::working || d->role == DriveRole::backup)) plugged.emplace_back(id, *session->mount());
    }
    const int64_t generation = ++generation_;
    asked_.push_back(Tasks::startedPromise());
    const Tasks::Task asked = asked_.back()->future();
    Flow<SpaceRead>(this, services_.readPool(), QStringLiteral("reading the free space of the drives"))
        .step(
            [plugged](SpaceRead&, const WorkContext&) {
                SpaceRead out;
                for (const auto& [id, mount] : plugged) out[id] = DriveSession::FreeSpace{mount, freeSpaceAt(id, mount)};
                return out;
            },
            [](SpaceRead& state, SpaceRead read) { state = std::move(read); })
        .start([this, generation](SpaceRead& read, const FlowResult&) {
            // A later read was asked for: it lands instead, and ends the tasks of the reads it overtook.
            if (generation != generation_) return;
            landed(read);
            for (const Tasks::Promise& p : std::exchange(asked_, {})) p->finish();
        });
    return asked;
}

// Each drive's session keeps what was read of it; `changed` says once when any changed.
void DriveSpace::landed(const SpaceRead& read) {
    bool any = false;
    for (auto& [id, session] : sessions_) {
        const auto found = read.find(id);
        const std::optional<DriveSession::FreeSpace> now = found == read.end() ? std::nullopt : std::optional(found->second);
        if (session->freeSpace() != now) {
            session->setFreeSpace(now);
            any = true;
        }
    }
    // Every drive mounted has a session (it keeps the mount); one gone
    // meanwhile has none, or one whose mount no longer matches what was read.
    if (any) emit changed();
}
