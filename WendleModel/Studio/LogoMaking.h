#pragma once
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

class HelperPool;

namespace wendle {

// Turning an image file the user chose into the studio logo's picture. The
// file is outside input: a picture of pixels is decoded by the media reader
// (see HelperPictures) and only its answer here, a drawing is taken as its
// own shapes within an allocation limit, and whatever its size the work is
// bounded by the logo's bitmap.
namespace LogoMaking {

// Pixels kept for a picture of this aspect: 400 high, or 1600 wide when it is
// wider than four to one; neither side under 1.
QSize pixelSize(double aspect);
// The smallest rectangle holding every pixel whose alpha is 9 or more; empty when none is.
QRect visibleRect(const QImage& image);
// The logo's PNG and its pixel size: the file drawn at pixelSize(), its
// see-through margins trimmed. None when the file is no readable picture,
// has no size, is see-through all over, or the media reader gives nothing for
// it; a name that is not a regular file (a link to one is followed) is never
// opened. It waits for the reader: any thread but the GUI thread.
struct Logo {
    QByteArray png;
    QSize pixels;
};
std::optional<Logo> make(const QString& file);
// The same through the readers of `readers`.
std::optional<Logo> make(const QString& file, HelperPool& readers);

}  // namespace LogoMaking
}  // namespace wendle
