#pragma once
#include "Common/Json.h"

#include <QByteArray>

// One JSON value as one line of a helper's pipe: its compact text and "\n".
inline QByteArray jsonLine(const Json& j) {
    QByteArray out = QByteArray::fromStdString(j.dump());
    out.append('\n');
    return out;
}
