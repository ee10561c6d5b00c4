#pragma once
#include <QString>
#include <QUuid>

namespace wendle {

// The brief box the user is in: the section it belongs to, the key naming the
// box, and whether the user is typing in it.
struct ActiveBox {
    QUuid section;
    QString key;
    bool typing = false;

    bool operator==(const ActiveBox&) const = default;
};

}  // namespace wendle
