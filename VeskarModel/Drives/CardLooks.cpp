/*
 * Works out why unclassified volumes look like cards, in three stages. The sessions are walked
 * first to pick the volumes, a pool step then asks CardReason about each, and a landing step
 * stores the answers. The pool step touches no session, so each answer is checked against its
 * session again before it is kept.
 */
#include "VeskarModel/Drives/CardLooks.h"

#include "VeskarModel/Drives/CardReason.h"
#include "VeskarModel/Drives/DriveServices.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"

#include <exception>
#include <map>
#include <utility>
#include <vector>

namespace {

using LooksRead = std::map<QString, DriveSession::CardLook>;

}  // namespace

CardLooks::CardLooks(DriveServices& services, DriveSessions& sessions, std::shared_ptr<const VolumeFacts> facts,
                     QObject* parent)
    : QObject(parent), services_(services), sessions_(sessions), facts_(std::move(facts)) {}

Tasks::Task CardLooks::read() {
    std::vector<std::pair<QString, QString>> unjudged;
    for (const auto& [id, session] : sessions_) {
        if (session->classification()) continue;
        if (const std::optional<QString> mount = session->pluggedAt()) {
            // A look holds for one mount only: a volume read at /Volumes/A and now at /Volumes/B
            // is read again, while one still at /Volumes/A is skipped, even if its look gave no
            // reason.
            if (!session->cardLook() || session->cardLook()->mount != *mount) unjudged.emplace_back(id, *mount);
        }
    }
    if (unjudged.empty()) return Tasks::done();
    // The pool step holds its own share of the facts, but only a plain pointer to the catalog,
    // which must outlive the flow.
    std::shared_ptr<const VolumeFacts> facts = facts_;
    Catalog* catalog = &services_.catalog();
    return Flow<LooksRead>(this, services_.readPool(), QStringLiteral("reading whether volumes are cards"))
        .step(
            [unjudged, facts, catalog](LooksRead&, const WorkContext&) {
                LooksRead out;
                for (const auto& [id, mount] : unjudged) {
                    // Caught per volume, so one failure leaves the others' answers intact. The
                    // failed volume gets no entry, so a later read() picks it again.
                    try {
                        out[id] = DriveSession::CardLook{mount, CardReason::at(id, mount, *facts, *catalog)};
                    } catch (const std::exception&) {
                        ModelFailure::passedOver(QStringLiteral("reading whether the volume at ") + mount +
                                                 QStringLiteral(" is a card"));
                    }
                }
                return out;
            },
            [this](LooksRead&, const LooksRead& read) {
                // A drive gone meanwhile has no session, or one at another mount;
                // one judged meanwhile goes by its judgement.
                for (const auto& [id, look] : read) {
                    const auto at = sessions_.find(id);
                    DriveSession* session = at == sessions_.end() ? nullptr : at->second.get();
                    // An unplugged session has no mount, which never equals look.mount, so its
                    // answer is dropped too.
                    if (session && !session->classification() && session->pluggedAt() == look.mount)
                        session->setCardLook(look);
                }
            })
        .start();
}
