#pragma once
#include "VeskarCore/Media/CardMedia.h"
#include "VeskarModel/AppModel.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

// A sheet's ask for a card's media (what it holds for a day among its groups
// without a place yet), read by the card's session off the GUI thread. It is
// asked once the card has a check of what is on it now (CardSession::
// mediaReadable): while the card is first read, or read again, nothing it
// holds is known yet. A read stopped because what it was read from went (the
// card read again, its check gone) is no answer: the media stays not ready and
// is asked for again once the card is checked anew. `landed` runs with the
// media or, when the card holds none for the day, nothing; a read that failed
// lands as unread, and is asked for again once the card has been read again;
// so does a card whose read or check failed (CardSession::checkFailed), asked
// for once it is checked. Once answered, a read of the card asked for makes
// the answer old: `waiting` runs, and the media are asked for again.
class CardMediaAsk : public QObject {
    Q_OBJECT
public:
    using Landed = std::function<void(const std::optional<CardMedia>& media, bool unread)>;
    using Waiting = std::function<void()>;
    CardMediaAsk(AppModel& model, QString card, std::optional<QString> day, Landed landed, Waiting waiting,
                 QObject* parent);

private:
    void ask();
    void cardChanged();
    // The card's session holds a check of what is on it now.
    bool checked() const;

    AppModel& model_;
    const QString card_;
    const std::optional<QString> day_;
    Landed landed_;
    Waiting waitingAgain_;
    // No answer yet (not checked, or the last read was stopped): the next check asks.
    bool waiting_ = false;
    // The listing of the card whose read failed: a check of another one asks again.
    std::optional<int64_t> failedListing_;
    // The listing the media landed from: another one means the card was read again.
    std::optional<int64_t> answeredListing_;
    // Its failed read or check was landed as unread: once, until asked again.
    bool unreadTold_ = false;
};
