#pragma once
#include "Common/Date.h"
#include "Common/JsonKit.h"

#include <QString>
#include <QUuid>
#include <QtGlobal>

namespace wendle {

// One move of boards as the share service lists it. Everything in it but the
// board id, the sender's computer id and the size is sealed.
struct HandoffListing {
    QUuid board;     // the project board that was sent
    QString from;    // the sending computer's id
    QString label;   // base64 of the sealed project title
    qint64 bytes = 0;
    Date sentAt;     // stamped by the service

    bool operator==(const HandoffListing&) const = default;
    // All five keys required; the date as internet date-time text.
    JsonKit::Json toJson() const;
    static HandoffListing fromJson(const JsonKit::Json& j);
};

}  // namespace wendle
