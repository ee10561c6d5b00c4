#pragma once
#include "WendleSync/LinkPreview/PublicAddress.h"

#include <QByteArrayView>
#include <QMap>
#include <QString>
#include <chrono>
#include <functional>

namespace wendle::LinkPreview {

// How a preview fetch reaches the web. The program uses it as it comes; only
// tests set its seams, to put loopback servers in the public web's place.
struct PreviewConfig {
    // Host to addresses, for the checks before each request. Empty: the system's.
    PublicAddress::Resolver resolver;
    // Whether a connection to an address (4 or 16 bytes) may be opened. Empty:
    // public addresses only (`PublicAddress::isPublicAddress`).
    std::function<bool(QByteArrayView address)> mayConnect;
    // "host:port" to "address:port": where a connection for that host goes
    // instead (judged by `mayConnect` all the same).
    QMap<QString, QString> connectTo;
    // The whole fetch: page, redirects and picture.
    std::chrono::milliseconds deadline{25000};
};

}  // namespace wendle::LinkPreview
