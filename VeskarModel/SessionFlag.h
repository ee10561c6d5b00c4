#pragma once
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

// One yes-or-no of a kind of session, read as the set of ids whose sessions
// say yes. Inserting opens the id's session when it has none.
template <class Session>
class SessionFlag {
public:
    using Sessions = std::map<QString, std::unique_ptr<Session>>;
    using Member = bool Session::*;

    SessionFlag(Sessions& sessions, Member member) : sessions_(&sessions), member_(member) {}
    SessionFlag(const SessionFlag&) = delete;
    SessionFlag& operator=(const SessionFlag&) = delete;

    bool contains(const QString& id) const {
        const auto at = sessions_->find(id);
        return at != sessions_->end() && (*at->second).*member_;
    }
    void insert(const QString& id) {
        std::unique_ptr<Session>& session = (*sessions_)[id];
        if (!session) session = std::make_unique<Session>(id);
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
    Sessions* sessions_;
    Member member_;
};
