#include "VeskarCore/Shoots/ShootFolderMaking.h"

#include <QFile>
#include <cerrno>
#include <sys/stat.h>

namespace ShootFolderMaking {

void makeOne(const QString& absolutePath) {
    if (::mkdir(QFile::encodeName(absolutePath).constData(), 0777) != 0)
        throw std::system_error(errno, std::generic_category(), absolutePath.toStdString());
}

}  // namespace ShootFolderMaking
