// A drive's layout as kept in the catalog, and the downloads folder.
#include "VeskarCore/Folders/FolderTemplate.h"

QString FolderTemplate::downloadsFolder() const {
    if (downloads && !downloads->isEmpty() && !NewShoot::nameProblem(*downloads)) return *downloads;
    return QStringLiteral("Assets");
}

bool FolderTemplate::showsDownloads() const { return downloads != QString(); }
