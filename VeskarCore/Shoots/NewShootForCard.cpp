/*
 * Builds a Request from what a card holds: the kinds of media found set its flags, and the media
 * itself supplies the folder names.
 */
#include "VeskarCore/Media/CardMedia.h"
#include "VeskarCore/Shoots/NewShootPlan.h"

namespace NewShoot {

Request Request::forCard(const CardMedia& media, const QString& client, const QString& shootName, Date date,
                         DateStyle style, const QHash<QString, QString>& names) {
    const bool video = !media.cameras.empty() || !media.audio.isEmpty();
    QStringList cameraFolders = media.newShootFolders(names);
    // Sound files without a camera still get a folder of their own.
    if (cameraFolders.isEmpty() && video) cameraFolders << QStringLiteral("Audio");
    const bool photo = !media.photos.isEmpty();
    // Sound keeps its own flag beside video, and the closing false makes this a project of one
    // day.
    return Request(client, shootName, date, photo, video, cameraFolders, style, !media.audio.isEmpty(),
                   photo ? media.newShootPhotoFolders(names) : QStringList(), false);
}

}  // namespace NewShoot
