#pragma once
#include <QStringList>

// The entries of the volume roots, where volumes are mounted: each root's
// entries sorted by plain name, roots in their order. Reads the disk: runs on
// any thread; a root that cannot be listed is passed over (and logged).
namespace VolumeRoots {
QStringList entries();
}
