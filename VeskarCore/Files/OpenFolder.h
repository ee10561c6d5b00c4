#pragma once
#include "Common/SafeFiles.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <QString>
#include <QStringList>
#include <optional>

// A folder held open by its descriptor while it is read: what it lists and
// the facts of its entries are this very folder's, whatever is renamed or
// swapped along its path meanwhile, and a folder inside it is opened through
// it, never through a symbolic link put in that folder's place.
class OpenFolder {
public:
    // The folder at `path`; a symbolic link given as the folder itself is
    // followed. Throws ReadOnlyFile::ReadError::cannotOpen(path, errno).
    explicit OpenFolder(const QString& path);
    // The folder `name` inside `parent`, known as `path`. Anything but a folder
    // in its place, a symbolic link included, is refused with
    // cannotOpen(path, errno) and never followed; so is a path longer than the
    // system takes (ENAMETOOLONG), as opening it by its path would be.
    OpenFolder(const OpenFolder& parent, const QString& name, const QString& path);

    const QString& path() const { return path_; }
    // The names in the folder, hidden ones included, "." and ".." left out,
    // in the order the file system gives them; with `notText`, a name whose
    // bytes are not UTF-8 goes there instead, as decoded (each bad sequence
    // U+FFFD). Throws cannotOpen(path, errno).
    QStringList list(QStringList* notText = nullptr) const;
    // The facts of the entry `name`, not following a link; nothing on any failure.
    std::optional<ReadOnlyFile::Info> info(const QString& name) const;

private:
    QString path_;
    SafeFiles::Fd fd_;
};
