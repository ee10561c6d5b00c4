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
        if (const auto mount = mounts_.find(d.uuid); mount != mounts_.end()) plugged.emplace_back(d.uuid, mount->second);
    }
    const int64_t generation = ++spaceGeneration_;
    const QFuture<ByDrive<FreeSpace>> read = QtConcurrent::run(&utility_, [plugged] {
        ByDrive<FreeSpace> out;
        for (const auto& [id, mount] : plugged) out[id] = FreeSpace{mount, freeAt(mount)};
        return out;
    });
    spaceAsked_.push_back(Tasks::startedPromise());
    const Task asked = spaceAsked_.back()->future();
    Tasks::whenFinished<ByDrive<FreeSpace>>(this, read, [this, generation](const QFuture<ByDrive<FreeSpace>>& f) {
        // A later read was asked for: it lands instead, and ends the tasks of the reads it overtook.
        if (generation != spaceGeneration_) return;
        try {
            if (f.result() != freeSpace_) publish(freeSpace_, f.result(), Field::driveSpace);
        } catch (const std::exception&) {
            ModelFailure::passedOver(QStringLiteral("reading the free space of the drives"));
        }
        for (const Tasks::Promise& p : std::exchange(spaceAsked_, {})) p->finish();
    });
    return asked;
}

std::optional<int64_t> AppModel::freeSpace(const QString& drive) const {
    onModelThread();
    const auto mount = mounts_.find(drive);
    const auto space = freeSpace_.find(drive);
    if (mount == mounts_.end() || space == freeSpace_.end() || space->second.mount != mount->second)
        return std::nullopt;
    return space->second.free;
}
