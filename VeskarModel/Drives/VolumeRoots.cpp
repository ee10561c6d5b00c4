#include "VeskarModel/Drives/VolumeRoots.h"

#include "Platform/Folders.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarModel/ModelFailure.h"

#include <QString>
#include <algorithm>
#include <exception>

QStringList VolumeRoots::entries() {
    QStringList paths;
    for (QString root : Platform::volumeRoots()) {
        while (root.size() > 1 && root.endsWith(u'/')) root.chop(1);
        QStringList names;
        try {
            names = ReadOnlyFile::list(root);
        } catch (const std::exception&) {
            ModelFailure::passedOver(QStringLiteral("listing the volumes in ") + root);
            continue;
        }
        std::sort(names.begin(), names.end());
        for (const QString& name : names) paths << root + u'/' + name;
    }
    return paths;
}
