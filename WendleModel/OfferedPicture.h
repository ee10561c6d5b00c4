#pragma once
#include <QByteArray>
#include <optional>

class QMimeData;

namespace wendle {

// The picture another program offers on the clipboard or in a drop, as
// encoded bytes: its own PNG or JPEG bytes as offered (the turn a camera wrote
// in them kept for the intake), else the picture the platform decoded, as PNG;
// none without one.
std::optional<QByteArray> offeredPicture(const QMimeData& data);

}  // namespace wendle
