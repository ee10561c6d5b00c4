#pragma once
#include "WendleCore/Board/MediaItem.h"
#include "WendleModel/DroppedItems.h"

#include <QString>

class QMimeData;

namespace wendle {

// The one reader of drops on picture tiles and the board canvas, and the
// payload a picture tile's drag carries.
namespace DropReader {

inline const QString kPicturePrefix = QStringLiteral("veskar-wendle-item:");

// Local files each once (by their cleaned absolute path, in the order
// offered), a picture from a "veskar-wendle-item:" text followed by a UUID, a
// tool tag from a "veskar-wendle-tool:" text, and a picture offered without
// any file as its bytes (offeredPicture). Other text, other URLs and a
// malformed UUID are passed over.
DroppedItems readDroppedFiles(const QMimeData& data);

// A picture tile's drag: the text "veskar-wendle-item:" and the picture's id,
// and the stored file (given as its path) as a file URL, which the file
// manager copies. Ownership passes to the caller.
QMimeData* pictureData(const MediaItem& item, const QString& storedFile);

}  // namespace DropReader
}  // namespace wendle
