#pragma once
#include "VeskarCore/Media/CardMedia.h"
#include "VeskarModel/AppModel.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// A sheet's ask for a card's media (what it holds for a day among its groups
// without a place yet), read by the card's session off the GUI thread. A read
// stopped because what it was read from went (the card read again, its check
// gone) is no answer: the media stays not ready and is asked for again once
// the card is checked anew. `landed` runs once, with the media or, when the
// card holds none for the day or could not be read, nothing.
class CardMediaAsk : public QObject {
    Q_OBJECT
public:
    using Landed = std::function<void(const std::optional<CardMedia>&)>;
    CardMediaAsk(AppModel& model, QString card, std::optional<QString> day, Landed landed, QObject* parent);

private:
    void ask();
    // The card's session holds a check of what is on it now.
    bool checked() const;

    AppModel& model_;
    const QString card_;
    const std::optional<QString> day_;
    Landed landed_;
    // The last read was stopped: the next check asks again.
    bool stopped_ = false;
};
