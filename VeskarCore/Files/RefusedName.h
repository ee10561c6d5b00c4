#pragma once
#include <QString>

// Names a drive's file system cannot hold: a character FAT and exFAT never
// allow, or a name longer than the drive takes. The copy and the folder makers
// tell such a name apart from a drive gone and say why in the same words.
namespace RefusedName {

// Whether `errorNumber`, the answer to making or looking up a name, may mean
// the file system cannot hold the name: exFAT through FUSE says "no such
// file" for a character it forbids, the kernel's FAT and exFAT say "invalid
// argument", some say "illegal byte sequence", every one "name too long".
// Each but the last may also mean a folder or drive that went away: the
// caller asks the folder and the drive before it tells a refused name.
bool mayBe(int errorNumber);

// Why `drive` didn't take `name`, to follow the name in a sentence: "has a
// name too long for <drive>." for `ENAMETOOLONG`; else, when the name holds
// characters FAT and exFAT forbid, "has a name <drive> can't hold: it doesn't
// allow “:” in names." (each of them, or "control characters"); else "has a
// name <drive> can't hold.".
QString reason(int errorNumber, const QString& name, const QString& drive);

// Whether the folder open as `fd` is listed by its file system: the listing
// reaches the file system itself (a FUSE daemon included), not what the
// system remembers of the folder. Takes `fd` and closes it.
bool listsAndCloses(int fd);

}  // namespace RefusedName
