#pragma once
#include "VeskarModel/Cards/CardSessions.h"

#include <QString>
#include <QStringList>

// One yes-or-no of the card sessions, read as the set of card ids whose
// sessions say yes. Inserting opens the card's session when it has none.
class CardFlag {
public:
    using Member = bool CardSession::*;

    CardFlag(CardSessions& sessions, Member member) : sessions_(&sessions), member_(member) {}
    CardFlag(const CardFlag&) = delete;
    CardFlag& operator=(const CardFlag&) = delete;

    bool contains(const QString& id) const {
        const auto at = sessions_->find(id);
        return at != sessions_->end() && (*at->second).*member_;
    }
    void insert(const QString& id) {
        std::unique_ptr<CardSession>& session = (*sessions_)[id];
        if (!session) session = std::make_unique<CardSession>(id);
        (*session).*member_ = true;
    }
    // Whether the card said yes.
    bool remove(const QString& id) {
        const bool was = contains(id);
        if (was) (*sessions_->at(id)).*member_ = false;
        return was;
    }
    bool isEmpty() const { return ids().isEmpty(); }
    bool empty() const { return isEmpty(); }
    void clear() {
        for (auto& [id, session] : *sessions_) (*session).*member_ = false;
    }
    QStringList ids() const {
        QStringList out;
        for (const auto& [id, session] : *sessions_) {
            if ((*session).*member_) out << id;
        }
        return out;
    }

private:
    CardSessions* sessions_;
    Member member_;
};
