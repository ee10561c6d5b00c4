/*
 * Builds the settings keys from their parts, joined by dots. Both key forms end in groupPart, so
 * the camera name is escaped the same way in each.
 */
#include "VeskarCore/Checks/DestinationKeys.h"

namespace DestinationKeys {
namespace {

QString escapedCamera(QString camera) {
    // "%" first, so the "%" of "%2E" is not escaped again.
    camera.replace(u'%', QStringLiteral("%25"));
    // A camera "A." gives "A%2E", while one really named "A%2E" gives "A%252E", so the two stay
    // apart.
    camera.replace(u'.', QStringLiteral("%2E"));
    return camera;
}

}  // namespace

QString groupPart(const Check1Result::Group& group) {
    return escapedCamera(group.camera) + u'|' + group.day + u'|' + MediaKinds::text(group.kind);
}

QString destinationKey(const QString& prefix, const QString& card, const QString& target,
                       const Check1Result::Group& group) {
    return prefix + card + u'.' + target + u'.' + groupPart(group);
}

QString legacyDestinationKey(const QString& card, const Check1Result::Group& group) {
    return destination + card + u'.' + groupPart(group);
}

}  // namespace DestinationKeys
