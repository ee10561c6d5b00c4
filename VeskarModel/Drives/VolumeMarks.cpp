/*
 * Keeps the marks of judged volumes on the drive sessions themselves, so a lookup reads the
 * session map and opens nothing. Only listing goes through the open_ callback, and listing and
 * dropping a line emit changed().
 */
#include "VeskarModel/Drives/VolumeMarks.h"

#include "VeskarModel/Drives/DriveSession.h"

#include <utility>

VolumeMarks::VolumeMarks(DriveSessions& sessions, Open open, QObject* parent)
    : QObject(parent), sessions_(sessions), open_(std::move(open)) {}

// The pointer is borrowed: it dangles once the session is erased, as unlist does for some keys.
const DriveSession* VolumeMarks::session(const QString& key) const {
    const auto at = sessions_.find(key);
    return at == sessions_.end() ? nullptr : at->second.get();
}

std::vector<const DriveSession*> VolumeMarks::others() const {
    std::vector<const DriveSession*> listed;
    for (const auto& [key, session] : sessions_)
        if (session->other()) listed.push_back(session.get());
    return listed;
}

void VolumeMarks::list(const QString& key, OtherDrive other) {
    open_(key).setOther(std::move(other));
    emit changed();
}

// Emits nothing itself; drop adds the signal, and only when a line really went.
bool VolumeMarks::unlist(const QString& key) {
    const auto at = sessions_.find(key);
    if (at == sessions_.end() || !at->second->other()) return false;
    at->second->setOther(std::nullopt);
    // These keys stand for a line, not a drive, so the entry goes too. Unlisting "twin:A" erases
    // that entry but leaves session "A" and its twin flag.
    if (key.startsWith(QStringLiteral("noid:")) || key.startsWith(QStringLiteral("twin:"))) sessions_.erase(at);
    return true;
}

bool VolumeMarks::drop(const QString& key) {
    if (!unlist(key)) return false;
    emit changed();
    return true;
}

QSet<QString> VolumeMarks::twins() const {
    QSet<QString> out;
    for (const auto& [id, session] : sessions_)
        if (session->twin()) out.insert(id);
    return out;
}

bool VolumeMarks::isTwin(const QString& id) const {
    const DriveSession* found = session(id);
    return found && found->twin();
}

bool VolumeMarks::isFresh(const QString& id) const {
    const DriveSession* found = session(id);
    return found && found->freshMount();
}

// An id without a session gives false.
bool VolumeMarks::takeFresh(const QString& id) {
    const auto at = sessions_.find(id);
    return at != sessions_.end() && at->second->takeFreshMount();
}
