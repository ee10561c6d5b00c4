#pragma once
#include <QStringList>

#include <cstdint>

// A clean-up after an unmount asked for and not landed yet: the drives
// mounted when it was asked (in id order) that no landing has cleaned up
// after since, the reads of the drives asked before it, and whether its own
// read could not read them (the first landing after it cleans up instead).
struct GoneAsk {
    QStringList mounted;
    int64_t readsBefore = 0;
    bool owed = false;
};
