/*
 * Both options are read from the host's kept settings, so a getter never waits for the catalog. A
 * change runs in three steps: the kept value, the queued catalog write, then new plans for the
 * cards that have one.
 */
#include "VeskarModel/Settings/CopyOptions.h"

#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarCore/Copy/Plans.h"
#include "VeskarModel/Cards/CardSessions.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/Settings/CopyOptionsHost.h"

#include <QStringList>

namespace {
struct CopyOptionsReplan {};
}  // namespace

CopyOptions::CopyOptions(CopyOptionsHost& host, QThreadPool& writes, QObject* parent)
    : QObject(parent), host_(host), writes_(writes) {}

bool CopyOptions::copiesXML() const { return host_.keptSettings().copiesXML; }

void CopyOptions::setCopiesXML(bool on) {
    // Changed before the write is queued, so copiesXML() already answers with the new choice while
    // the write is pending.
    host_.changeKeptSettings([on](KeptSettings& k) { k.copiesXML = on; });
    const Tasks::Task written =
        host_.keepSettingLater([on](Catalog& catalog) { VerifiedCopy::setCopiesXML(on, catalog); });
    // The plans take the choice as kept: they are made again once it is
    // written, and idle() waits for them from here on.
    host_.trackJob([this, written] {
        return Flow<CopyOptionsReplan>(this, writes_, QStringLiteral("making the copy plans again"))
            .await([written](CopyOptionsReplan&) { return written; })
            .now([this](CopyOptionsReplan&) {
                CardSessions& cards = host_.cardSessions();
                // The ids are gathered first, so the walk over the plans has ended before a replan
                // can touch the sessions.
                QStringList planned;
                for (const auto& [card, plan] : cards.values(&CardSession::copyPlan)) {
                    // With plans for A and B and B copying, only A is planned again.
                    if (!cards.has(card, &CardSession::copying)) planned << card;
                }
                for (const QString& card : planned)
                    host_.trackJob([this, card] { return host_.cardSessions().open(card).replan(); });
            })
            .start();
    });
}

NewShoot::DateStyle CopyOptions::dateStyleForFlow() const {
    const CatalogThreadGuard::Forbid noCatalog;
    return host_.keptSettings().dateStyle;
}
