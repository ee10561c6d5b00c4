#pragma once
#include "VeskarModel/ModelMessage.h"

#include <QObject>
#include <QString>
#include <exception>
#include <optional>
#include <vector>

// The one-line messages: one shows at a time, and one with another sentence
// waits its turn behind it, once (a sentence showing or waiting is not taken
// again, whatever its kind or subject). The model owns one (AppModel::messages()) and
// announces its changes as Field::message.
class Messages final : public QObject {
    Q_OBJECT

public:
    explicit Messages(QObject* parent = nullptr);
    Messages(const Messages&) = delete;
    Messages& operator=(const Messages&) = delete;

    // The message showing, and its sentence.
    const std::optional<ModelMessage>& shown() const;
    std::optional<QString> sentence() const;
    // Shows the message; while another shows, one with another sentence waits its turn.
    // None: the one showing goes and the next waiting one shows.
    void put(std::optional<ModelMessage> message);
    // Clears the message showing (only when it is `text`, given one).
    void dismiss(const std::optional<QString>& text = std::nullopt);
    // A step failed: the error is logged once with its kind (what was being
    // done), and `message` (ModelMessage::failed or notMade) is shown.
    void tell(const std::exception_ptr& error, const QString& doing, ModelMessage message);

signals:
    // Said on every put, equal or not.
    void changed();

private:
    void onThread() const;

    std::optional<ModelMessage> shown_;
    std::vector<ModelMessage> waiting_;
};
