#include "VeskarModel/Cards/CardSessions.h"

CardSession& CardSessions::open(const QString& card) {
    std::unique_ptr<CardSession>& s = sessions_[card];
    if (!s) s = std::make_unique<CardSession>(card);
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

QStringList CardSessions::flagged(Flag flag) const {
    QStringList out;
    for (const auto& [id, s] : sessions_) {
        if ((*s).*flag) out << id;
    }
    return out;
}

void CardSessions::clear(Flag flag) {
    for (auto& [id, s] : sessions_) (*s).*flag = false;
}

void CardSessions::judge() {
    for (auto& [id, s] : sessions_) s->judge();
}
