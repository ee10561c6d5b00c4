#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <optional>

namespace wendle {

// What one drop on a board offered, read once by the views: local files (each
// path once, in the order offered), a picture named by a
// "veskar-wendle-item:" payload, an add-bar tool tag from a
// "veskar-wendle-tool:" payload, and image bytes offered without a file.
struct DroppedItems {
    QList<QUrl> urls;
    std::optional<QUuid> picture;
    std::optional<QString> tool;
    QList<QByteArray> images;

    bool empty() const { return urls.isEmpty() && !picture && !tool && images.isEmpty(); }
};

}  // namespace wendle
