#include "VeskarModel/ModelCore.h"

#include "VeskarCore/Checks/Check1Preview.h"

#include <QtConcurrent>

// A card's check and settling, asked for by id (on the session it has then:
// Cards/CardSessions; their runs are its session's, Cards/CardCheck.cpp and
// Cards/CardSettle.cpp), its preview while it has no target, and forgetting a
// card that left (the announcement of a fresh card is its session's:
// CardSession::announce).

QFuture<Check1Result> ModelCore::previewOffThread(const QString& card) {
    Catalog* catalog = catalog_.get();
    return QtConcurrent::run(&userInitiated_,
                             [catalog, card, copyTarget = target(card), waiting = copyTargets_.previewWaiting()] {
                                 return Check1::preview(*catalog, card, copyTarget, waiting);
                             });
}

ModelCore::Task ModelCore::checkCard(const QString& card, bool quietly) {
    onModelThread();
    return cards_.check(card, quietly);
}

ModelCore::Task ModelCore::readCardAgain(const QString& card, bool quietly) {
    onModelThread();
    const std::optional<QString> mount = mountOf(card);
    if (!mount) return Tasks::done();
    cards_.open(card).readAskedFor();
    return scanVolume(card, *mount, DriveRole::card, quietly);
}

ModelCore::Task ModelCore::refreshCardCheck(const QString& card) {
    onModelThread();
    return cards_.checkQuietly(card);
}

void ModelCore::endCardSession(const QString& card, bool keepVerdict) {
    onModelThread();
    const CardSessions::Ended ended = cards_.endSession(card, keepVerdict);
    // Nothing is copied from a card that went: the question about its clashing files goes with it.
    if (copyOutcomes_.clashes() && copyOutcomes_.clashes()->card == card) copyOutcomes_.setClashes(std::nullopt);
    // The kept verdict still names its drive's layout.
    if (ended.keptVerdict) trackJob([this, card] { return cards_.open(card).readFacts(); });
    if (ended.check) announce(Field::check1);
    if (ended.plan) announce(Field::copyPlans);
    if (ended.uncopyable) announce(Field::uncopyable);
    // A session kept for its copy hears that its settling went.
    if (ended.reading) tellCard(card, CardPart::reading);
    if (ended.reading) announce(Field::reading);
    if (ended.readingBytes) announce(Field::readingBytes);
    if (ended.askingTarget) announce(Field::askingTarget);
    if (!cards_.has(card, &CardSession::copying)) setBusy(card, std::nullopt);
    // What was to be told once it was checked went with its check (CardSession::forgetCheck).
    volumeMarks_.takeFresh(card);
    if (popover_.focus() == card) setPopoverFocus(std::nullopt);
    hooks_.notifications.withdraw(card);
}

QFuture<bool> ModelCore::startSettling(const QString& card) {
    onModelThread();
    return cards_.settle(card);
}
