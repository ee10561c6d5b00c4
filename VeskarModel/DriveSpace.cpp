#include "VeskarModel/AppModel.h"
#include "VeskarModel/ModelFailure.h"

#include "VeskarCore/Files/ReadOnlyFile.h"

#include <QtConcurrent>
#include <exception>
#include <utility>

// The free space of the plugged-in working and backup drives, read off this
// thread after each refresh and published, so the drive pages never look at a
// volume themselves.

namespace {

std::optional<int64_t> freeAt(const QString& mount) {
    try {
        return ReadOnlyFile::volumeInfo(mount).free;
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the free space of ") + mount);
        return std::nullopt;
    }
}

}  // namespace

AppModel::Task AppModel::readDriveSpace() {
    onModelThread();
    std::vector<std::pair<QString, QString>> plugged;
    for (const DriveRecord& d : drives_) {
        if (d.role != DriveRole::working && d.role != DriveRole::backup) continue;
        if (const auto mount = mounts().find(d.uuid); mount != mounts().end()) plugged.emplace_back(d.uuid, mount->second);
    }
    const int64_t generation = ++spaceGeneration_;
    using Space = DriveSession::FreeSpace;
    const QFuture<ByDrive<Space>> read = QtConcurrent::run(&utility_, [plugged] {
        ByDrive<Space> out;
        for (const auto& [id, mount] : plugged) out[id] = Space{mount, freeAt(mount)};
        return out;
    });
    spaceAsked_.push_back(Tasks::startedPromise());
    const Task asked = spaceAsked_.back()->future();
    Tasks::whenFinished<ByDrive<Space>>(this, read, [this, generation](const QFuture<ByDrive<Space>>& f) {
        // A later read was asked for: it lands instead, and ends the tasks of the reads it overtook.
        if (generation != spaceGeneration_) return;
        try {
            spaceLanded(f.result());
        } catch (const std::exception&) {
            ModelFailure::passedOver(QStringLiteral("reading the free space of the drives"));
        }
        for (const Tasks::Promise& p : std::exchange(spaceAsked_, {})) p->finish();
    });
    return asked;
}

// Each drive's session keeps what was read of it; it is announced once when any changed.
void AppModel::spaceLanded(const ByDrive<DriveSession::FreeSpace>& read) {
    bool changed = false;
    for (auto& [id, session] : driveSessions_) {
        const auto found = read.find(id);
        const std::optional<DriveSession::FreeSpace> now =
            found == read.end() ? std::nullopt : std::optional(found->second);
        if (session->freeSpace() != now) {
            session->setFreeSpace(now);
            changed = true;
        }
    }
    // Every drive mounted has a session (it keeps the mount); one gone
    // meanwhile has none, or one whose mount no longer matches what was read.
    if (changed) announce(Field::driveSpace);
}

