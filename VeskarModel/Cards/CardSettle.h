#pragma once
#include "Common/Tasks.h"
#include <QFuture>
#include <QString>

class CardServices;
class CardSession;

// Settling a card: comparing the fingerprints of the files that only look copied, one at a time.
// It belongs to the card's session, which hands its verbs out (CardSession::settle, stopSettling);
// its steps reach the card's state through the session and the rest of the
// program through CardServices.
class CardSettle {
public:
    using Task = Tasks::Task;
    CardSettle(CardSession& session, CardServices& services);
    CardSettle(const CardSettle&) = delete;
    CardSettle& operator=(const CardSettle&) = delete;

    QFuture<bool> settle();
    void stopSettling();

private:
    CardSession& session_;
    CardServices& services_;
    QString id_;  // the card's
};
