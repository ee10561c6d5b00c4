/*
 * Runs a whole card check in two stages: it settles the listed card files one by one, then lets
 * quick() judge the card from the catalog. The paths that could not be settled are collected in
 * two sets and passed on to it.
 */
#include "VeskarCore/Checks/Check1Run.h"

#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Checks/Check1Quick.h"
#include "VeskarCore/Checks/Check1Settle.h"
#include "VeskarCore/Checks/CheckError.h"
#include "VeskarCore/Checks/Mounts.h"

namespace Check1 {

Check1Result run(Catalog& catalog, const QString& card, const std::vector<Target>& targets, DriveScanner& scanner,
                 const WorkContext& work) {
    const WorkContext::Binding bound(work);
    const std::optional<DriveRecord> cardRecord = catalog.drive(card);
    if (!cardRecord) throw CheckError::notCatalogued(card);
    const std::optional<QString> cardMount = Mounts::currentMount(*cardRecord);
    QSet<QString> unreadable, uncheckable;
    // Listed once before the loop, so the progress total stays fixed. An empty target list yields
    // no paths.
    const QStringList paths = toSettle(catalog, card, targets);
    work.setTotal(paths.size());
    for (const QString& path : paths) {
        work.throwIfStopped();
        work.setCurrent(path);
        switch (settleOutcome(path, catalog, card, cardMount, targets, scanner, work)) {
            // Adds to neither set; a file without a fingerprint also ends here when the card has
            // no mount.
            case SettleOutcome::settled: break;
            case SettleOutcome::cardUnreadable: unreadable.insert(path); break;
            case SettleOutcome::copyUnreadable: uncheckable.insert(path); break;
        }
        work.advance(1);
    }
    return quick(catalog, card, targets, unreadable, uncheckable);
}

Check1Result run(Catalog& catalog, const QString& card, const QString& target,
                 const std::optional<QString>& targetMount, DriveScanner& scanner, const WorkContext& work) {
    return run(catalog, card, {Target{target, targetMount}}, scanner, work);
}

}  // namespace Check1
