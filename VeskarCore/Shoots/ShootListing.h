#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// How the shoot-folder code reads a drive: folder listings that never fail (an
// unreadable folder is empty), entry kinds taken without following a final
// symbolic link, and the drive-relative path rules.
namespace ShootListing {

// The entry names of a folder, "." and ".." left out, unsorted; empty when it cannot be read.
QStringList names(const QString& folder);
// The names not beginning with ".", in plain ascending order.
QStringList visibleSorted(const QString& folder);
// The path itself is a directory (a symbolic link to one is not).
bool isDirectory(const QString& path);
// Something of any kind is at the path (a dangling symbolic link counts).
bool exists(const QString& path);
// The first of the names equal to `name` ignoring letter case, as spelled there.
std::optional<QString> matching(const QString& name, const QStringList& names);
// A drive-relative path of folders spelled as they stand on the drive: each
// part that its folder does not list as written but lists in another letter case takes
// the drive's spelling, so no second folder differing only in case is made
// beside it. From the first part not there at all, the rest stays as written.
QString spelledOnDrive(const QString& mountPoint, const QString& path);
// "a/b" from "a" and "b"; the other part alone when one is empty.
QString join(const QString& parent, const QString& name);
// The "/"-separated pieces of a relative path, empty pieces dropped.
QStringList pieces(const QString& path);
// The path is the folder itself or lies below it ("a/bc" is not within "a/b").
bool within(const QString& path, const QString& folder);
// The last path component.
QString lastComponent(const QString& path);
// The path without its last component ("" for a one-part path).
QString parentPath(const QString& path);
// Name between the curly quotes the user sees: “name”.
QString quoted(const QString& name);

}  // namespace ShootListing
