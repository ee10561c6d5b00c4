#include "VeskarModel/AppModel.h"

// What a card's checks, copies and settling reach of the model
// (Cards/CardServices.h): the model's pools and clock, the cards' sessions and
// the drives' mounts, the drives' copy turns, and what of a card changed.

QObject* AppModel::landing() { return this; }

QThreadPool& AppModel::checkPool() { return userInitiated_; }

QThreadPool& AppModel::copyPool() { return copyThreads_; }

double AppModel::settlePace() const { return settlePace_ ? settlePace_() : 0; }

CardSessions& AppModel::cardSessions() { return cards_; }

const CardSession* AppModel::card(const QString& id) const {
    onModelThread();
    return cards_.session(id);
}

CardSession* AppModel::card(const QString& id) {
    onModelThread();
    return cards_.session(id);
}

CardSession& AppModel::openCard(const QString& card) {
    onModelThread();
    return cards_.open(card);
}

const CardSessions& AppModel::cards() const {
    onModelThread();
    return cards_;
}

void AppModel::tellCard(const QString& card, CardPart part) {
    if (CardSession* session = cards_.session(card)) emit session->changed(part);
}

void AppModel::cardChanged(const QString& card, CardPart part) {
    tellCard(card, part);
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

std::optional<QString> AppModel::mountOf(const QString& id) const {
    const DriveSession* session = findDriveSession(id);
    return session ? session->mount() : std::nullopt;
}

void AppModel::settlingEnded() {
    QStringList deferred;
    for (const auto& [id, session] : driveSessions_) {
        if (session->takeDeferredChange()) deferred << id;
    }
    for (const QString& drive : deferred) {
        if (DriveSession* session = findDriveSession(drive)) session->filesChanged();
    }
}

CopyTurns& AppModel::copyTurns() { return copyTurns_; }

void AppModel::cardCopied(const QString& card, const VerifiedCopy::Plan& plan, const VerifiedCopy::Report& report) {
    backupRunner_->cardCopied(card, plan, report);
}
