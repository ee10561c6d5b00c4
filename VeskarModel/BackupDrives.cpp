#include "VeskarModel/ModelCore.h"

#include "VeskarCore/Checks/Check2.h"
#include "VeskarModel/BackgroundJob.h"
#include "VeskarModel/Drives/DriveReadOptions.h"
#include "VeskarModel/Drives/FingerprintWork.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"

#include <QPointer>
#include <QPromise>
#include <QtConcurrent>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

// Backup drives as the model holds them: starting the backup reads and the
// settle passes of the plugged-in drives (each the drive's session's own work,
// Drives/DriveSessionBackup.cpp), the only-on-this-computer verdicts that
// follow each backup check, and what the drives' work asks of the gate every
// background fingerprinting job asks before it reads on (Cards/GateKeeper).

namespace {

// A card's check worked again for whether its copies are only on this
// computer: the check it was worked from, and what came of it.
struct OnlyHereCard {
    QString card;
    std::shared_ptr<const Check1Result> from;
    Check1Result again;
};

// What working the checks again carries from step to step: the facts of the
// drives they are worked with, the checks being worked, and those worked from
// the check the card still has, kept until they all land at once.
struct OnlyHereRun {
    CardGroupFacts facts;
    std::vector<OnlyHereCard> cards;
    std::vector<OnlyHereCard> worked;
};

bool mayBeOnlyHere(const Check1Result& result) {
    return result.copiedAndChecked() && !result.computerNames.isEmpty();
}

}  // namespace

// ---- The gate ----

bool ModelCore::cardWork() const {
    onModelThread();
    return gateKeeper_.cardWork();
}

GateKeeper& ModelCore::gateKeeper() {
    onModelThread();
    return gateKeeper_;
}

void ModelCore::syncGate() { gateKeeper_.sync(); }

void ModelCore::keepGateInStep() { gateKeeper_.keepInStep(); }

// ---- Only on this computer ----

void ModelCore::refreshOnlyOnComputer() {
    onModelThread();
    // Worked off this thread (whether a card is on a backup drive is read from
    // the catalog); each worked check lands only on the check it was worked
    // from. A check that came meanwhile is worked once more in its place, with
    // the drives as they are then. What changed is told once.
    OnlyHereRun start{groupFactsNow(), {}, {}};
    for (const auto& [card, result] : cards_.values(&CardSession::check1).snapshot()) {
        if (mayBeOnlyHere(result)) start.cards.push_back({card, std::make_shared<const Check1Result>(result), {}});
    }
    if (start.cards.empty()) return;
    Catalog* catalog = catalog_.get();
    const auto work = [catalog](OnlyHereRun& s, const WorkContext&) {
        for (OnlyHereCard& c : s.cards) {
            c.again = *c.from;
            s.facts.fillComputerFolders(c.again, *catalog);
        }
    };
    const auto stillFrom = [this](const OnlyHereCard& c) {
        const auto now = cards_.value(c.card, &CardSession::check1);
        return now && *now == *c.from;
    };
    const auto land = [this, stillFrom](OnlyHereRun& s) {
        std::vector<OnlyHereCard> again;
        for (OnlyHereCard& c : s.cards) {
            if (stillFrom(c)) {
                if (c.again.onlyOnComputer != c.from->onlyOnComputer) s.worked.push_back(std::move(c));
            } else if (const auto now = cards_.value(c.card, &CardSession::check1); now && mayBeOnlyHere(*now)) {
                again.push_back({c.card, std::make_shared<const Check1Result>(*now), {}});
            }  // else the card left, or its new check has no copies to look at
        }
        s.cards = std::move(again);
        s.facts = groupFactsNow();
    };
    const auto keep = [this, stillFrom](OnlyHereRun& s) {
        bool changedAny = false;
        for (OnlyHereCard& c : s.worked) {
            if (!stillFrom(c)) continue;
            cards_.open(c.card).setCheck1(std::move(c.again));
            changedAny = true;
        }
        if (changedAny) announce(Field::check1);
    };
    trackJob([this, work, land, keep, start]() -> Task {
        return Flow<OnlyHereRun>(this, userInitiated_,
                                 QStringLiteral("working out which cards are only on this computer"), start)
            .step(work, land)
            // Cards whose check changed meanwhile are worked once more; none: straight on to keeping.
            .when([](const OnlyHereRun& s) { return !s.cards.empty(); },
                  [work, land](auto& branch) { branch.step(work, land); })
            .now(keep)
            .start();
    });
}

// ---- Settling backup copies ----

void ModelCore::settleBackups() {
    onModelThread();
    if (!driveList_.hasBackupDrives()) return;
    for (const DriveRecord& d : connectedWorking()) {
        const auto mount = mounts().find(d.uuid);
        if (mount != mounts().end()) driveSession(d.uuid).settle(mount->second);
    }
}
