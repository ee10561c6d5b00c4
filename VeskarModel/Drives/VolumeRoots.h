#pragma once
#include <QStringList>
#include <functional>

// The entries of the volume roots, where volumes are mounted: each root's
// entries sorted by plain name, roots in their order. Reads the disk: runs on
// any thread; a root that cannot be listed is passed over (and logged).
namespace VolumeRoots {
QStringList entries();
// Called on the listing's thread as each listing begins (tests see where the
// roots are listed and can hold a listing there); an empty function, the
// default, calls nothing.
void setOnListing(std::function<void()> hook);
}
