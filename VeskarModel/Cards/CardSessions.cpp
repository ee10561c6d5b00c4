#include "VeskarModel/Cards/CardSessions.h"

#include "VeskarModel/Cards/CardServices.h"
#include "VeskarModel/CopyTargets.h"

#include <QFuture>

CardSession& CardSessions::open(const QString& card) {
    std::unique_ptr<CardSession>& s = sessions_[card];
    if (!s) {
        s = std::make_unique<CardSession>(card, services_);
        if (opened_) opened_(*s);
    }
    return *s;
}

CardSession* CardSessions::session(const QString& card) {
    const auto at = sessions_.find(card);
    return at == sessions_.end() ? nullptr : at->second.get();
}

const CardSession* CardSessions::session(const QString& card) const {
    const auto at = sessions_.find(card);
    return at == sessions_.end() ? nullptr : at->second.get();
}

CardSessions::Ended CardSessions::endSession(const QString& card, bool keepVerdict) {
    Ended ended;
    const auto found = sessions_.find(card);
    if (found == sessions_.end()) return ended;
    CardSession& session = *found->second;
    const std::optional<Check1Result>& check = session.check1();
    ended.check = check.has_value();
    // A finished check's verdict stays with a card that left; a check that
    // still waited or compared files has none to keep.
    std::optional<Check1Result> verdict;
    if (keepVerdict && check && !check->waiting && check->checkingCount() == 0) verdict = check;
    ended.plan = session.copyPlan().has_value();
    ended.uncopyable = session.uncopyable().has_value();
    ended.reading = session.reading().has_value();
    ended.readingBytes = session.readingBytes().has_value();
    const bool asking = session.askingTarget();
    if (session.copyUnderWay() || session.waitingShoot() || session.waitingInFlight()) {
        session.cancelVerifyJob();
        session.dropVerifyJob();
        session.dropReading();
        session.dropReadingBytes();
        session.forgetCheck();
    } else {
        // Its jobs are asked to stop and are waited for.
        sessions_.erase(found);
        if (closed_) closed_(card);
    }
    if (verdict) {
        CardSession& kept = open(card);
        kept.setCheck1(std::move(*verdict));
        kept.setAskingTarget(asking);
        ended.keptVerdict = true;
    }
    ended.askingTarget = asking && !has(card, &CardSession::askingTarget);
    return ended;
}

QStringList CardSessions::flagged(Flag flag) const {
    QStringList out;
    for (const auto& [id, s] : sessions_) {
        if (((*s).*flag)()) out << id;
    }
    return out;
}

void CardSessions::judge() {
    for (auto& [id, s] : sessions_) s->judge();
}

Tasks::Task CardSessions::check(const QString& card, bool quietly) {
    if (services_.isTwin(card)) return Tasks::done();
    return open(card).check(quietly);
}

Tasks::Task CardSessions::checkQuietly(const QString& card) {
    // A card without a session has nothing to publish a quiet check over unless it can be checked now.
    if (!session(card) &&
        (services_.copyTargets().checkTargets(card).empty() || !services_.mountOf(card) || services_.isTwin(card)))
        return Tasks::done();
    return open(card).checkQuietly();
}

QFuture<bool> CardSessions::settle(const QString& card) {
    // A card without a session has no settle job to stop, and gets one only when a settle can start.
    if (!session(card) &&
        (services_.isTwin(card) || services_.copyTargets().checkTargets(card).empty() || !services_.mountOf(card)))
        return QtFuture::makeReadyFuture(false);
    return open(card).settle();
}
