#pragma once
#include <QString>
#include <QStringList>

// The hidden temporary files of the verified copy, as the rest of the engine
// meets them. Where the file system cannot keep an unnamed file, a copy writes
// into ".<name>.veskar-copy" next to its destination and holds an exclusive
// flock on it for as long as it lives. A file of that name that nobody holds is
// what a killed or failed run left behind: it may be removed. One that a live
// copy holds is never touched.
namespace CopyLeftovers {

// ".<name>.veskar-copy"; for a name too long for that to fit in a folder
// entry (255 bytes), ".<start of name>~<16 hex digits>.veskar-copy" within
// 255 bytes, the digits a fingerprint of the whole name.
QString hiddenName(const QString& name);
// A name of that form: "." + at least one character + ".veskar-copy".
bool isHiddenName(const QString& fileName);

enum class Outcome {
    removed,   // it was ours, nobody held it, and it is unlinked
    absent,    // nothing of that name is there
    held,      // a live copy holds it: left alone
    kept,      // not a regular file, refused by the write fence, or it could not be checked or unlinked
};

// Removes the leftover at `path` unless a live copy holds it. `root` is the top
// of the drive: the removal passes the write fence for the folder under it.
// Only a hidden temporary name is ever touched (else: kept).
Outcome removeUnlessHeld(const QString& path, const QString& root);

// What a scan of a drive removed and kept; each path relative to the drive's top.
struct Swept {
    QStringList removed;
    QStringList kept;
};

// Removes every leftover of `paths` (relative to `root`) that no live copy
// holds, and says so once in the log.
Swept sweep(const QStringList& paths, const QString& root, const QString& driveName);

}  // namespace CopyLeftovers
