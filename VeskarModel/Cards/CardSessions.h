#pragma once
#include "Common/Tasks.h"
#include "VeskarModel/Cards/CardSession.h"
#include "VeskarModel/Cards/CardValues.h"

#include <QFuture>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

// The card sessions by card id: the model's one container about cards. Code
// reaches a card's state through its session (`session`, or `open` to make
// it); the field helpers read one value of one card's session, or of all.
class CardSessions {
public:
    using Map = std::map<QString, std::unique_ptr<CardSession>>;
    // A session's getter of one value, and of one flag.
    template <class T>
    using Field = const std::optional<T>& (CardSession::*)() const;
    using Flag = bool (CardSession::*)() const;

    // Each session is made with `services`; `opened` hears of it once it is
    // made, `closed` once it has gone.
    explicit CardSessions(CardServices& services, std::function<void(CardSession&)> opened = {},
                          std::function<void(const QString&)> closed = {})
        : services_(services), opened_(std::move(opened)), closed_(std::move(closed)) {}

    // The card's session, opened when it has none.
    CardSession& open(const QString& card);
    // The card's session, or null while it has none.
    CardSession* session(const QString& card);
    const CardSession* session(const QString& card) const;
    // What ending a card's session took away, for the model to announce.
    struct Ended {
        bool check = false;
        bool plan = false;
        bool uncopyable = false;
        bool reading = false;
        bool readingBytes = false;
        bool askingTarget = false;
        bool keptVerdict = false;  // a finished check stays, on a session of its own
    };
    // The card has left: its session goes, or, while a copy or a waiting shoot
    // still needs it, stays without its settle job and what was known of the
    // check. With keepVerdict, a finished check's result stays on a new session
    // (no work of the old one lands there).
    Ended endSession(const QString& card, bool keepVerdict);

    Map::iterator find(const QString& card) { return sessions_.find(card); }
    Map::const_iterator find(const QString& card) const { return sessions_.find(card); }
    Map::iterator begin() { return sessions_.begin(); }
    Map::iterator end() { return sessions_.end(); }
    Map::const_iterator begin() const { return sessions_.begin(); }
    Map::const_iterator end() const { return sessions_.end(); }

    // The card's value of the field (read through its getter), or null while it holds none.
    template <class T>
    const T* value(const QString& card, Field<T> field) const {
        const CardSession* s = session(card);
        return s && (s->*field)() ? &*(s->*field)() : nullptr;
    }
    template <class T>
    bool has(const QString& card, Field<T> field) const {
        return value(card, field) != nullptr;
    }
    bool has(const QString& card, Flag flag) const {
        const CardSession* s = session(card);
        return s && (s->*flag)();
    }
    // The field of every card, as a map from card id to value (read in place).
    template <class T>
    CardValues<T> values(Field<T> field) const {
        return {sessions_, field};
    }
    // The cards whose flag is set.
    QStringList flagged(Flag flag) const;
    template <class T>
    bool any(Field<T> field) const {
        return !values(field).empty();
    }
    bool any(Flag flag) const { return !flagged(flag).isEmpty(); }
    // The card's session drops a value with its own verb (CardSession::dropX):
    // whether it held one; false while the card has no session.
    using Drop = bool (CardSession::*)();
    bool drop(const QString& card, Drop drop) {
        CardSession* s = session(card);
        return s && (s->*drop)();
    }
    // Every card's session drops the value.
    void clear(Drop drop) {
        for (auto& [id, s] : sessions_) ((*s).*drop)();
    }
    // Judges every card's verdict again from its check (CardSession::judge).
    void judge();

    // A card's work on the session it has when asked. The check (none for a
    // card sharing its id with another volume: its session is opened for it);
    // the quiet re-run and settling, which open a session for a card without
    // one only when the work can start now (it is plugged in, not a twin, and
    // has targets to check against).
    Tasks::Task check(const QString& card, bool quietly);
    Tasks::Task checkQuietly(const QString& card);
    QFuture<bool> settle(const QString& card);

private:
    CardServices& services_;
    std::function<void(CardSession&)> opened_;
    std::function<void(const QString&)> closed_;
    Map sessions_;
};
