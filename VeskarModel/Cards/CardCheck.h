#pragma once
#include "Common/Tasks.h"
#include <QString>

class CardServices;
class CardSession;

// A card's check: the full run, the quiet re-run and the check again in the drives' chain.
// It belongs to the card's session, which hands its verbs out (CardSession::check, checkQuietly, recheck);
// its steps reach the card's state through the session and the rest of the
// program through CardServices.
class CardCheck {
public:
    using Task = Tasks::Task;
    CardCheck(CardSession& session, CardServices& services);
    CardCheck(const CardCheck&) = delete;
    CardCheck& operator=(const CardCheck&) = delete;

    Task check(bool quietly);
    Task checkQuietly();
    void recheck();

private:
    CardSession& session_;
    CardServices& services_;
    QString id_;  // the card's
};
