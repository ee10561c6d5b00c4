/*
 * Builds folder paths from environment variables, with the password database or fixed paths as
 * fallbacks. The variables are read anew on each call, and the paths are neither created nor
 * checked for existence.
 */
#include "Platform/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <pwd.h>
#include <unistd.h>

namespace Platform {

QString homeFolder() {
    // A relative $HOME would follow the folder the program was started in.
    const QString env = QString::fromLocal8Bit(qgetenv("HOME"));
    if (!env.isEmpty() && QDir::isAbsolutePath(env)) return QDir::cleanPath(env);
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        return QDir::cleanPath(QString::fromLocal8Bit(pw->pw_dir));
    }
    return QStringLiteral("/");
}

QString dataHome() {
    const QString xdg = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
    // The base-directory rules say a relative value is invalid and must be ignored.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return QDir::cleanPath(xdg);
    return homeFolder() + QStringLiteral("/.local/share");
}

QString applicationSupportFolder() { return dataHome() + QStringLiteral("/veskar"); }

QStringList volumeRoots() {
    const QString env = QString::fromLocal8Bit(qgetenv("VESKAR_VOLUME_ROOTS"));
    QStringList roots;
    if (!env.isEmpty()) {
        for (const QString& part : env.split(u':', Qt::SkipEmptyParts)) {
            // Relative parts are dropped: "/a:b:/c/" gives /a and /c. A value with relative parts
            // only gives an empty list, as the defaults below are not reached.
            if (QDir::isAbsolutePath(part)) roots << QDir::cleanPath(part);
        }
        return roots;
    }
    QString user = QString::fromLocal8Bit(qgetenv("USER"));
    if (user.isEmpty()) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name) user = QString::fromLocal8Bit(pw->pw_name);
    }
    // With no name from either source the per-user folders are left out and /mnt stands alone.
    if (!user.isEmpty()) {
        roots << QStringLiteral("/media/") + user << QStringLiteral("/run/media/") + user;
    }
    roots << QStringLiteral("/mnt");
    return roots;
}

}  // namespace Platform
