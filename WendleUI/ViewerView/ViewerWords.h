#pragma once
#include <QString>
#include <optional>

namespace wendle {

// Every sentence of the picture viewer.
namespace ViewerWords {

// "3 of 12", then " · " and the place when there is one.
QString position(long long index, long long count, const std::optional<QString>& place);
// The place of a picture on a free card.
QString onTheBoard();
// "From the video at 1:05" from the seconds truncated toward zero, minutes
// never wrapped into hours. None for a time that is not a finite number, is
// below zero, or is too large for whole seconds: no frame sits there.
std::optional<QString> fromTheVideoAt(double seconds);
QString closeTip();
QString previous();
QString next();
QString makeShot();
QString addedToTheShotList();
QString setAsCover();
QString theCover();
QString remove();

}  // namespace ViewerWords

}  // namespace wendle
