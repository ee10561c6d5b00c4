#pragma once
#include "VeskarCore/Files/WorkContext.h"
#include "VeskarCore/Media/Check1Result.h"

#include <QString>
#include <optional>
#include <vector>

class Catalog;
class DriveScanner;

namespace Check1 {

// A whole card check in one call: every card file that only looks copied is
// settled first (fingerprinted on the card and on its likely copies), then the
// check proper runs, knowing which files settling could not read on the card
// and which copies it could not read. Blocks while files are read, so call it
// away from the user interface. Throws CheckError for an unknown card (or an
// empty target list, or an unknown first target) and the catalog's errors;
// fingerprints written before a failure stay in the catalog.
// `work`: progress counts the files to settle, naming each; a stop request
// ends settling at the next file, or within the file being read (keeping
// nothing of it), and throws WorkContext::Stopped (the fingerprints learnt so
// far stay).
Check1Result run(Catalog& catalog, const QString& card, const std::vector<Target>& targets, DriveScanner& scanner,
                 const WorkContext& work = {});

// The same against one target, given by uuid and mount.
Check1Result run(Catalog& catalog, const QString& card, const QString& target,
                 const std::optional<QString>& targetMount, DriveScanner& scanner, const WorkContext& work = {});

}  // namespace Check1
