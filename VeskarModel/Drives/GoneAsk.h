#pragma once
#include <QStringList>

// A clean-up after an unmount asked for and not landed yet: the drives
// mounted when it was asked (in id order) that no landing has cleaned up
// after since.
struct GoneAsk {
    QStringList mounted;
};
