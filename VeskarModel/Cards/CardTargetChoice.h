#pragma once
#include "Common/Tasks.h"
#include "VeskarCore/Media/Check1Result.h"

#include <QFuture>
#include <optional>
#include <QString>

class CardServices;
class CardSession;

// Which plugged-in working drive a card copies to: decided from its files and the drives' room, or picked.
// It belongs to the card's session, which hands its verbs out (CardSession::decideCopyTarget, pickTarget);
// its steps reach the card's state through the session and the rest of the
// program through CardServices.
class CardTargetChoice {
public:
    using Task = Tasks::Task;
    CardTargetChoice(CardSession& session, CardServices& services);
    CardTargetChoice(const CardTargetChoice&) = delete;
    CardTargetChoice& operator=(const CardTargetChoice&) = delete;

    QFuture<std::optional<QString>> decideCopyTarget(const Check1Result& result);
    void pickTarget(const QString& drive, bool wasTarget);

private:
    CardSession& session_;
    CardServices& services_;
    QString id_;  // the card's
};
