#pragma once
#include "VeskarCore/Media/Check1Result.h"

#include <QString>

// The catalog settings rows that remember, per card, working drive and group of
// the card's files, which folder the group goes to and which suggestion the user
// set aside. Every reader and writer of those rows builds its keys here.
//
// A group is named by its camera, its day and its kind word joined by "|". The
// camera name comes from the card's own metadata, so its "%" and "." are written
// as "%25" and "%2E": otherwise a camera named "W1.FX3" would give, in the older
// key without the drive, the very key of camera "FX3" on drive W1, and one group
// would be filed in another's folder. A "|" needs nothing: the day and the kind
// word never hold one. Names without "%" and "." are used as they are.
namespace DestinationKeys {

// The prefixes in use: the chosen folder, and the suggestion set aside ("1" for a
// guess, else the folder that was suggested).
inline const QString destination = QStringLiteral("destination.");
inline const QString setAside = QStringLiteral("guess.setAside.");

// camera|day|kind, the camera escaped as above.
QString groupPart(const Check1Result::Group& group);
// prefix + card + "." + target + "." + group part.
QString destinationKey(const QString& prefix, const QString& card, const QString& target,
                       const Check1Result::Group& group);
// The older form without the drive: "destination." + card + "." + group part.
QString legacyDestinationKey(const QString& card, const Check1Result::Group& group);

}  // namespace DestinationKeys
