#pragma once
#include <QString>
#include <QUuid>
#include <optional>

namespace wendle::ShotGridKeys {

// The active-box keys of a shots section's grid: "shot:", "scene:" or
// "frame:" followed by the id's upper-case text with hyphens.
inline QString shotGridKey(const QString& prefix, const QUuid& id) {
    return prefix + id.toString(QUuid::WithoutBraces).toUpper();
}
inline QString shotKey(const QUuid& shot) { return shotGridKey(QStringLiteral("shot:"), shot); }
inline QString sceneKey(const QUuid& scene) { return shotGridKey(QStringLiteral("scene:"), scene); }
inline QString frameKey(const QUuid& shot) { return shotGridKey(QStringLiteral("frame:"), shot); }

// The id a key of the prefix names; none for another key.
inline std::optional<QUuid> idOf(const QString& prefix, const QString& key) {
    if (!key.startsWith(prefix)) return std::nullopt;
    const QUuid id(QStringView(key).mid(prefix.size()));
    if (id.isNull()) return std::nullopt;
    return id;
}
// The shot a shot's or a frame well's key names.
inline std::optional<QUuid> shotOf(const QString& key) {
    if (auto shot = idOf(QStringLiteral("shot:"), key)) return shot;
    return idOf(QStringLiteral("frame:"), key);
}
inline std::optional<QUuid> frameOf(const QString& key) { return idOf(QStringLiteral("frame:"), key); }
inline std::optional<QUuid> sceneOf(const QString& key) { return idOf(QStringLiteral("scene:"), key); }

}  // namespace wendle::ShotGridKeys
