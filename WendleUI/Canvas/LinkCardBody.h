#pragma once
#include "WendleCore/Board/FreeCard.h"
#include "WendleUI/Canvas/CardFace.h"

#include <QString>
#include <QUrl>
#include <optional>

namespace wendle {

// A link card's face: the page's picture (a play badge over it for a video
// site), its title and description, the hint while there is no address, and
// the site row with the host, a spinner while the preview is fetched, and the
// "Open" button. While the card is typed in its fields take the texts' place.
namespace LinkCardBody {

// The picture's shape, width over height: the picture's own, kept between these.
inline constexpr double kNarrowest = 1.2;
inline constexpr double kWidest = 2.2;
double pictureAspect(double aspect);

// The address's host is one of the known video sites.
bool isVideo(const FreeCard& card);

// The address "Open" opens: the card's, when it is http or https.
std::optional<QUrl> openable(const FreeCard& card);
// Opens it in the user's browser (the desktop's opener); nothing without one.
void openWebAddress(const FreeCard& card);

// The button's action on the face.
inline const QString kOpen = QStringLiteral("openLink");

CardFace face(const FreeCard& card, const FaceContext& context);

}  // namespace LinkCardBody
}  // namespace wendle
