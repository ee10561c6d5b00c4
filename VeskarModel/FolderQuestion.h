#pragma once
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Media/Check1Result.h"

#include <QString>
#include <vector>

// The folder question about some of a card's groups, as asked: where the
// card's homeless groups go on its target drive.
struct FolderQuestion {
    QString card;
    DriveRecord working;
    QString mountPoint;
    std::vector<Check1Result::Group> groups;
    int year = 0;  // of the projects the panel opens at
    bool inPopover = false;
    QString question;
};
