#pragma once
#include "Common/Date.h"

#include <QString>
#include <QUuid>
#include <QtGlobal>

namespace wendle {

// A board the user's other computer has put on the share service for this one.
struct WaitingBoard {
    QUuid id;       // the project's board id as the service lists it
    QString title;  // opened from the listing's sealed label; shown as plain text
    qint64 bytes = 0;
    Date sentAt;

    bool operator==(const WaitingBoard&) const = default;
};

}  // namespace wendle
