#pragma once
#include "Common/Tasks.h"
#include "VeskarCore/Media/Check1Result.h"

#include <QFuture>
#include <QPromise>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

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
    // The eject of a drive the settle would read (the card's, or one it is
    // checked against), when one is under way.
    std::optional<Task> letGoUnderWay(const std::vector<Check1::Target>& targets) const;
    // Settles once the eject is over; the future tells, as settle's does, whether a settle runs then.
    QFuture<bool> settleOnceOver(const Task& letGo);

    CardSession& session_;
    CardServices& services_;
    QString id_;  // the card's
    std::shared_ptr<QPromise<bool>> waiting_;  // a settle waiting for an eject to be over, while one does
};
