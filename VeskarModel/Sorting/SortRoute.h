#pragma once
#include "VeskarModel/Sorting/SortSession.h"

#include <QString>
#include <optional>

class SortHost;

// Where a sort's files come from and go to right now: the chosen destination,
// the mount point of its drive, and the folder the window lists with its
// source (as its last reload found them, whatever a reload under way was asked
// for). Nothing while the window is closed, no destination is chosen, its
// drive is unplugged or the folder is unknown.
struct SortRoute {
    SortTarget target;
    QString mount;
    QString from;
    SortDownloads::Source source = SortDownloads::Source::downloads;
};
std::optional<SortRoute> sortRoute(const SortSession& session, const SortHost& model);
