#include "VeskarCore/Folders/FolderScan.h"

namespace FolderScan {

const QSet<QString>& reservedTopNames() {
    static const QSet<QString> names{"System Volume Information", "$RECYCLE.BIN", "RECYCLER", "Library",
                                     "System", "Applications", "Backups.backupdb", "lost+found"};
    return names;
}

}  // namespace FolderScan
