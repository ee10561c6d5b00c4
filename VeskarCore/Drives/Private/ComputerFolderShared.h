#pragma once
// Private to the folders on this computer (ComputerFolders*.cpp): what their
// files share.
#include "VeskarCore/Drives/ComputerFolders.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

namespace ComputerFolders::Shared {

inline const QString kCantFind = QStringLiteral("Veskar can't find that folder.");

bool isDirectory(const std::optional<ReadOnlyFile::Info>& facts);
bool startsWithFolder(const QString& path, const QString& folder);
// The components of a path below a folder it starts with, empty ones dropped.
QStringList componentsBelow(const QString& path, const QString& folder);
QString lastComponent(const QString& path);
QString parentOf(const QString& path);

// The home folder with its links resolved, and the home folder it was worked
// out for.
struct RealHome {
    QString home;
    QString real;
};
// The home folder with its links resolved, as it is now.
RealHome realHomeNow();
// The list in use from now, with the home folder as resolved for it;
// `failure` is why the stored one was not read, if so.
void replaceRoots(std::vector<Root> list, RealHome kept, std::exception_ptr failure = nullptr);
void replaceRoots(std::vector<Root> list, std::exception_ptr failure = nullptr);
// Why the stored list could not be read by the last load; none once one read it.
std::exception_ptr unreadList();

struct Space {
    int64_t capacity = 0;
    int64_t free = 0;
    bool readOnly = false;
};
// The space of a root's disk, once the folder is checked to be the very one
// that was entered and still acceptable. Throws notAVolume, or the system's
// error when the disk's figures cannot be read.
Space checkedSpace(const Root& root);

// Why a folder (its real path) clashes with a root of the list, or nothing.
std::optional<FolderProblem> clashProblem(const QString& real, const std::vector<Root>& list);

}  // namespace ComputerFolders::Shared
