#pragma once
#include <QString>
#include <QStringList>

// Where things live on this computer.
namespace Platform {

// The current user's home folder ($HOME when it is an absolute path, else the
// password database).
QString homeFolder();

// The base folder for per-user application data: $XDG_DATA_HOME when it is set
// to an absolute path, else ~/.local/share. It may not exist yet.
QString dataHome();

// The application-support folder of Veskar: dataHome() + "/veskar".
QString applicationSupportFolder();

// The folders under which removable volumes are mounted. VESKAR_VOLUME_ROOTS
// (colon-separated absolute paths) replaces the list, for tests; otherwise
// /media/$USER, /run/media/$USER and /mnt.
QStringList volumeRoots();

}  // namespace Platform
