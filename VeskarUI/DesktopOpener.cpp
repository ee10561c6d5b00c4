/*
 * Gives FileManager an opener that reports back whether the desktop accepted the location.
 */
#include "VeskarUI/DesktopOpener.h"

#include "VeskarModel/FileManager.h"

#include <QDesktopServices>

namespace DesktopOpener {

void install() {
    FileManager::setOpener([](const QUrl& location) { return QDesktopServices::openUrl(location); });
}

}  // namespace DesktopOpener
