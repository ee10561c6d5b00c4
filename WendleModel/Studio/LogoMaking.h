#pragma once
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

namespace wendle {

// Turning an image file the user chose into the studio logo's picture. The
// file is outside input: it is decoded within an allocation limit, and
// whatever its size the work is bounded by the logo's bitmap.
namespace LogoMaking {

// Pixels kept for a picture of this aspect: 400 high, or 1600 wide when it is
// wider than four to one; neither side under 1.
QSize pixelSize(double aspect);
// The smallest rectangle holding every pixel whose alpha is 9 or more; empty when none is.
QRect visibleRect(const QImage& image);
// The logo's PNG and its pixel size: the file drawn at pixelSize(), its
// see-through margins trimmed. None when the file is no readable picture,
// has no size, or is see-through all over; a name that is not a regular file
// (a link to one is followed) is never opened. Any thread.
struct Logo {
    QByteArray png;
    QSize pixels;
};
std::optional<Logo> make(const QString& file);

}  // namespace LogoMaking
}  // namespace wendle
