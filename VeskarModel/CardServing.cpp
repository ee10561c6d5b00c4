/*
 * Serves a card's checks, copies and settling from the model's members, mostly by handing the call
 * on to the one that owns the matter. The four session accessors call onModelThread() before they
 * touch the sessions. card() gives a pointer that callers test for null, openCard() a reference. A
 * change goes out by two routes: as a signal on the card's own session and as an edited field of
 * the model.
 */
#include "VeskarModel/ModelCore.h"

// What a card's checks, copies and settling reach of the model
// (Cards/CardServices.h): the model's pools and clock, the cards' sessions and
// the drives' mounts, the drives' copy turns, and what of a card changed.

QObject* ModelCore::landing() { return this; }

QThreadPool& ModelCore::checkPool() { return userInitiated_; }

QThreadPool& ModelCore::copyPool() { return copyThreads_; }

// The pace function is optional; without one the pace is 0.
double ModelCore::settlePace() const { return settlePace_ ? settlePace_() : 0; }

CardSessions& ModelCore::cardSessions() { return cards_; }

const CardSession* ModelCore::card(const QString& id) const {
    onModelThread();
    return cards_.session(id);
}

CardSession* ModelCore::card(const QString& id) {
    onModelThread();
    return cards_.session(id);
}

CardSession& ModelCore::openCard(const QString& card) {
    onModelThread();
    return cards_.open(card);
}

const CardSessions& ModelCore::cards() const {
    onModelThread();
    return cards_;
}

void ModelCore::tellCard(const QString& card, CardPart part) {
    // A card without a session has nobody to tell here, yet cardChanged() still marks the model's
    // field.
    if (CardSession* session = cards_.session(card)) emit session->changed(part);
}

void ModelCore::cardChanged(const QString& card, CardPart part) {
    tellCard(card, part);
    // The field says what kind of thing changed, not for which card; only the session's signal is
    // tied to one card.
    switch (part) {
    case CardPart::check: return edited(Field::check1);
    case CardPart::reading: return edited(Field::reading);
    case CardPart::readingBytes: return edited(Field::readingBytes);
    case CardPart::copying: return edited(Field::copying);
    case CardPart::copyWaiting: return edited(Field::copyWaiting);
    case CardPart::copyPlan: return edited(Field::copyPlans);
    case CardPart::uncopyable: return edited(Field::uncopyable);
    case CardPart::facts: return edited(Field::cardFacts);
    case CardPart::askingTarget: return edited(Field::askingTarget);
    case CardPart::target: return edited(Field::cardTargets);
    case CardPart::sameDayShoots: return edited(Field::sameDayShoots);
    case CardPart::waitingShoot: return edited(Field::waitingShoots);
    }
}

std::optional<QString> ModelCore::mountOf(const QString& id) const { return driveList_.mountOf(id); }

void ModelCore::settlingEnded() {
    // The ids are gathered before any filesChanged() runs, so that call may add or remove drive
    // sessions without upsetting the walk over the map. Each session is then looked up again, and
    // a drive gone by then is passed over.
    QStringList deferred;
    for (const auto& [id, session] : driveSessions_) {
        if (session->takeDeferredChange()) deferred << id;
    }
    for (const QString& drive : deferred) {
        if (DriveSession* session = findDriveSession(drive)) session->filesChanged();
    }
}

CopyTurns& ModelCore::copyTurns() { return copyTurns_; }

ModelCore::Task ModelCore::letGoOver(const QString& id) const { return gone_.letGoOver(id); }

void ModelCore::cardCopied(const QString& card, const Check1Result& check, const VerifiedCopy::Plan& plan,
                           const VerifiedCopy::Report& report) {
    backupRunner_->cardCopied(card, check, plan, report);
}
