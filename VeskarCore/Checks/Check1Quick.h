#pragma once
#include "VeskarCore/Media/Check1Result.h"

#include <QSet>
#include <QString>
#include <optional>
#include <vector>

class Catalog;

namespace Check1 {

// The card check proper: from the catalog, plus a look at the metadata of
// fingerprint copies on plugged-in targets, whether each original on the card is
// on the first target, on a further one, or not (yet) shown to be anywhere; the
// card's files grouped by camera, day and kind, with a destination suggested for
// each group with red files. Reads file contents never and changes nothing.
//
// `unreadable`: card paths settling could not read on the card; `uncheckable`:
// card paths whose look-alike copy settling could not read.
// Throws CheckError for an unknown card, an empty target list or an unknown
// first target (unknown further targets are left out), and the catalog's errors.
Check1Result quick(Catalog& catalog, const QString& card, const std::vector<Target>& targets,
                   const QSet<QString>& unreadable = {}, const QSet<QString>& uncheckable = {});

// The same against one target, given by uuid and mount.
Check1Result quick(Catalog& catalog, const QString& card, const QString& target,
                   const std::optional<QString>& targetMount, const QSet<QString>& unreadable = {},
                   const QSet<QString>& uncheckable = {});

}  // namespace Check1
