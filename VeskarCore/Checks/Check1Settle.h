#pragma once
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Media/Check1Result.h"
#include "VeskarCore/Drives/DriveScanner.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Settling files that only look copied. The card check decides by fingerprint
// where it can; a card file for which a drive only holds a file of the same size
// with the same name, or with nearly the same modification time, stays red until
// both sides have a fingerprint. Settling reads those files (never writing to a
// card or a drive: every read goes through ReadOnlyFile) and stores the
// fingerprints it learns in the catalog, so the next check matches by
// fingerprint. Synchronous: it blocks the calling thread while files are read.
namespace Check1 {

enum class SettleOutcome {
    settled,         // nothing more to learn now; the next check decides
    cardUnreadable,  // the card file itself could not be fingerprinted
    copyUnreadable,  // no copy matched the card file, and some likely copy could not be fingerprinted
};

// The counted card paths, in path order, that settling can still decide: a
// look-alike on some target exists, and either the card file has no
// fingerprint, or it has one that no look-alike shares while some look-alike
// still lacks one. From a target that is not plugged in only look-alikes that
// already carry a fingerprint count. Throws the catalog's error.
QStringList toSettle(Catalog& catalog, const QString& card, const std::vector<Target>& targets);
// The same without knowing mounts: every look-alike of every target counts.
QStringList toSettle(Catalog& catalog, const QString& card, const QStringList& targets);
QStringList toSettle(Catalog& catalog, const QString& card, const QString& target);

// Settles one card path against the plugged-in targets: fingerprints the card
// file when it has none (while the most likely copy is read at the same time on
// a thread of its own), then the likely copies one at a time until one matches.
// Every read it started has finished when it returns. Reads on every thread
// follow `work`'s settings; a stop asked of `work` while a file is read ends
// the read between chunks and throws WorkContext::Stopped, keeping nothing of
// the file stopped (fingerprints stored before stay). Throws nothing else.
SettleOutcome settleOutcome(const QString& path, Catalog& catalog, const QString& card,
                            const std::optional<QString>& cardMount, const std::vector<Target>& targets,
                            DriveScanner& scanner, const WorkContext& work = {});
// True unless the card file could not be read.
bool settle(const QString& path, Catalog& catalog, const QString& card, const std::optional<QString>& cardMount,
            const std::vector<Target>& targets, DriveScanner& scanner);
bool settle(const QString& path, Catalog& catalog, const QString& card, const std::optional<QString>& cardMount,
            const QString& target, const std::optional<QString>& targetMount, DriveScanner& scanner);

}  // namespace Check1
