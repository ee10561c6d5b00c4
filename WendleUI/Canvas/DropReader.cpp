/*
 * Turns dropped data into local files, a picture id or tool tag, or picture bytes, and builds the
 * data a dragged picture tile carries. Both directions share kPicturePrefix, so a text written by
 * pictureData is read back as an id.
 */
#include "WendleUI/Canvas/DropReader.h"

#include "WendleModel/OfferedPicture.h"
#include "WendleUI/ToolBar/ToolButton.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <set>

namespace wendle::DropReader {

DroppedItems readDroppedFiles(const QMimeData& data) {
    DroppedItems out;
    std::set<QString> seen;
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile()) continue;
        const QString path = QDir::cleanPath(QFileInfo(url.toLocalFile()).absoluteFilePath());
        // The set only tells whether a path is new: /a/b.png and /a/x/../b.png give one entry.
        if (seen.insert(path).second) out.urls << QUrl::fromLocalFile(path);
    }
    if (data.hasText()) {
        const QString text = data.text();
        if (text.startsWith(kPicturePrefix)) {
            const QString rest = text.mid(kPicturePrefix.size());
            // Only the 36-character form names a picture.
            const QUuid id = QUuid::fromString(rest);
            // fromString also takes the 38-character form in braces, which the length check turns
            // away; text it cannot parse gives a null id.
            if (rest.size() == 36 && !id.isNull()) out.picture = id;
        } else if (text.startsWith(ToolButton::kPayloadPrefix)) {
            out.tool = text.mid(ToolButton::kPayloadPrefix.size());
        }
    }
    if (out.urls.isEmpty())
        if (std::optional<QByteArray> picture = offeredPicture(data)) out.images << *picture;
    return out;
}

QMimeData* pictureData(const MediaItem& item, const QString& storedFile) {
    auto* data = new QMimeData;
    data->setText(kPicturePrefix + item.id.toString(QUuid::WithoutBraces));
    if (!storedFile.isEmpty()) data->setUrls({QUrl::fromLocalFile(storedFile)});
    return data;
}

}  // namespace wendle::DropReader
