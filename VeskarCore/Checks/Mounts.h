#pragma once
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Files/WorkContext.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Where catalogued drives are mounted now. A drive is known by its volume uuid;
// its mount path can change from one plug-in to the next (another name, another
// volume root, several volumes with the same name), so every answer is read
// from the mounted volumes afresh. Volumes are looked for in the entries of
// Platform::volumeRoots().
//
// Two switches shape the answers: the process-wide filter (allow) and the set
// of volume names to treat as unplugged, bound per thread (UnpluggedBinding).
// A mount path is usable when the filter accepts it and its last component is
// not in the calling thread's unplugged set; both are asked before any volume
// facts are read, so a filtered-out or unplugged volume costs no system call.
namespace Mounts {

// The process-wide volume filter: a volume mounted at the given path is looked
// at only when this returns true. Until a filter is set, every path passes.
// The application sets it once at start-up from its drive scope.
bool allow(const QString& mountPoint);

// Replaces the filter; an empty function lets every path through again.
void setAllow(std::function<bool(const QString&)> filter);
// The filter in use (empty when every path passes), to be put back later.
std::function<bool(const QString&)> allowFilter();

// The volume names (last component of a mount path) that count as not plugged
// in for the calling thread; empty unless an UnpluggedBinding (or a
// WorkContext::Binding) is alive on it.
QSet<QString> unplugged();

// Binds a set of unplugged volume names to the calling thread for its
// lifetime, then restores the set bound before. A binding does not travel to
// other threads: long work carries the set in its WorkContext, which starts
// with the calling thread's set and binds it on every thread of the work.
using UnpluggedBinding = WorkContext::UnpluggedBinding;

// Whether a mount path may be considered at all: the filter accepts it and its
// last component is not unplugged on the calling thread.
bool usable(const QString& mountPoint);

// Whether a catalogued drive may be looked at: the filter accepts the folder it
// was last mounted at (the rule its volume met when it was plugged in; a
// volume's label and its mount folder's name can differ), or its name when it
// was never seen mounted.
// Folders on this computer standing in for drives pass whatever the filter
// says: they are judged by their own rules (ComputerFolders), which keep them in
// the scope's home folder, and a filter made for volume names would hide them.
bool allowsDrive(const DriveRecord& drive);

// The drive's mount point now (as the volume reports it), or nothing when it
// is not plugged in. Its remembered mount path is tried first (one volume
// lookup); otherwise every entry of the volume roots, in listing order, until
// one carries the drive's uuid. A folder on this computer standing in for a
// drive is found at its root's path, past the filter (allowsDrive). Never
// throws: a volume whose facts cannot be read, or a root that cannot be
// listed, simply does not match.
std::optional<QString> currentMount(const DriveRecord& drive);

// Every distinct mount point (as the volumes report them) of the volumes with
// this uuid among the entries of the volume roots, in the order first found.
// The remembered mount path plays no part. Never throws.
QStringList allMounts(const QString& uuid);

}  // namespace Mounts
