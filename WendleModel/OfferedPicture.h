#pragma once
#include <QByteArray>
#include <optional>

class QMimeData;

namespace wendle {

// The picture offered on the clipboard or in a drop, as encoded bytes: its own
// PNG, JPEG, GIF or BMP bytes as offered (the turn a camera wrote in them kept
// for the intake), else a picture this program's own data holds, as PNG; none
// without one. Another program's offer of any other kind is never decoded here.
std::optional<QByteArray> offeredPicture(const QMimeData& data);

}  // namespace wendle
