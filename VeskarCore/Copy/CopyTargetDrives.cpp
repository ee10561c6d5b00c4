/*
 * Builds an index of each drive's catalog records and asks it about the card's counting files, one
 * by one.
 */
#include "VeskarCore/Copy/CopyTarget.h"

#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Checks/Check1Index.h"

namespace CopyTarget {

std::map<QString, int> onDrive(Catalog& catalog, const QString& card, const QStringList& drives) {
    std::vector<FileRecord> originals = catalog.files(card);
    std::erase_if(originals, [](const FileRecord& f) { return !f.counts; });
    std::map<QString, int> found;
    for (const QString& drive : drives) {
        const Check1::Index index = Check1::Index::build(catalog.files(drive));
        int n = 0;
        // An original adds at most one, however many matches it has: three copies of one clip
        // count as 1.
        for (const FileRecord& f : originals)
            if (!index.hashCopies(f).empty() || !index.openLookAlikes(f).empty()) ++n;
        found[drive] = n;
    }
    return found;
}

}  // namespace CopyTarget
