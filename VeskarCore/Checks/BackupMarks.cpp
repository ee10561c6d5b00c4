/*
 * Turns one backup check into counts per path, from which mark() answers a listing row with a few
 * hash lookups and no walk over files. The constructor does all the counting, so the marks stay as
 * they were at that check.
 */
#include "VeskarCore/Checks/BackupMarks.h"

#include "VeskarCore/Checks/Check2Result.h"
#include "VeskarCore/Shoots/ShootListing.h"
#include "Common/StatusWords.h"

namespace {

// Adds one to the path, every folder above it and the whole drive.
void countUp(QHash<QString, int>& counts, const QString& path) {
    // A file "A/B/c.mov" adds one under itself, "A/B" and "A"; the loop stops at the empty path,
    // so the whole drive is counted after it.
    for (QString p = path; !p.isEmpty(); p = ShootListing::parentPath(p)) ++counts[p];
    ++counts[QString()];
}

}  // namespace

BackupMarks::BackupMarks(const Check2Result& result) {
    const auto notConfirmed = result.notConfirmed();
    // Each path goes into one of the two maps, not both, so a file is not counted twice.
    for (const QString& path : result.notBackedUp()) countUp(notConfirmed.contains(path) ? waiting : missing, path);
    for (const Check2Result::Project& project : result.projects)
        if (!project.backedUpTo.isEmpty()) on[project.path] = project.backedUpTo;
}

std::optional<BackupMarks::Mark> BackupMarks::mark(const QString& path, bool isFolder, int fileCount) const {
    if (isFolder && fileCount == 0) return std::nullopt;
    // Missing files outrank waiting ones: a folder with 2 missing and 5 waiting reads "2 not
    // backed up".
    if (const int n = missing.value(path); n > 0) {
        return Mark{State::notBackedUp,
                    isFolder ? Summary::grouped(n) + QStringLiteral(" not backed up") : QStringLiteral("Not backed up")};
    }
    if (const int n = waiting.value(path); n > 0) {
        return Mark{State::checking,
                    isFolder ? QStringLiteral("Checking ") + Summary::grouped(n) + u'\u2026' : QStringLiteral("Checking\u2026")};
    }
    if (const auto it = on.constFind(path); it != on.constEnd())
        return Mark{State::backedUp, QStringLiteral("On ") + Summary::list(*it)};
    return Mark{State::backedUp, QStringLiteral("Backed up")};
}
