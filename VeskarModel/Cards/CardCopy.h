#pragma once
#include "Common/Tasks.h"
#include <optional>
#include <QString>

class CardServices;
class CardSession;

// A card's copy to its target: planned again when its plan no longer holds, accepted in the order asked for, run after the copies to the same drive before it.
// It belongs to the card's session, which hands its verbs out (CardSession::copy, stopCopy, copyTimeLeft, copyThatNeverStops);
// its steps reach the card's state through the session and the rest of the
// program through CardServices.
class CardCopy {
public:
    using Task = Tasks::Task;
    CardCopy(CardSession& session, CardServices& services);
    CardCopy(const CardCopy&) = delete;
    CardCopy& operator=(const CardCopy&) = delete;

    void copy(bool skipClashes);
    void stopCopy();
    std::optional<double> copyTimeLeft() const;
    void copyThatNeverStops();

private:
    CardSession& session_;
    CardServices& services_;
    QString id_;  // the card's
};
