#pragma once
#include <QString>
#include <QUuid>

namespace wendle::ShotGridKeys {

// The active-box keys of a shots section's grid: "shot:", "scene:" or
// "frame:" followed by the id's upper-case text with hyphens.
inline QString shotGridKey(const QString& prefix, const QUuid& id) {
    return prefix + id.toString(QUuid::WithoutBraces).toUpper();
}
inline QString shotKey(const QUuid& shot) { return shotGridKey(QStringLiteral("shot:"), shot); }
inline QString sceneKey(const QUuid& scene) { return shotGridKey(QStringLiteral("scene:"), scene); }
inline QString frameKey(const QUuid& shot) { return shotGridKey(QStringLiteral("frame:"), shot); }

}  // namespace wendle::ShotGridKeys
