#pragma once
#include "Common/Tasks.h"
#include "WendleModel/Sharing/SendProgress.h"
#include "WendleSync/ShareServer.h"

#include <QByteArray>
#include <QString>
#include <QThreadPool>
#include <QtGlobal>
#include <exception>
#include <functional>
#include <map>
#include <stdexcept>

namespace wendle {

// One file a send may upload: its bytes, or for a video's web copy the path of
// its share-cache file, read only while it is being sent (ten one-minute
// videos never sit in memory together).
struct UploadFile {
    QByteArray bytes;
    QString path;  // set instead of bytes
    QString type;  // "image/jpeg", "image/gif", "video/mp4", "image/png", "application/pdf"
    qint64 size = 0;

    static UploadFile held(QByteArray bytes, QString type) {
        const qint64 size = bytes.size();
        return UploadFile{std::move(bytes), QString(), std::move(type), size};
    }
};

// The files of one send by their fingerprint (64 lower-case hexadecimal digits).
using UploadSet = std::map<QString, UploadFile>;

// What the media steps of one send reach: whether the link the send started
// with is still on, and the send's progress entry (none when the send shows
// none).
struct SendSeams {
    std::function<bool()> linkOn;
    std::function<void(const SendProgress&)> setProgress;
    std::function<const SendProgress*()> progress;
};

namespace ShareWork {
// The pool the share service calls run on: five threads, so the four uploads
// of a send leave room for another board's call.
QThreadPool& servicePool();
// The exception being handled, as the worker threw it: a worker's exception
// reaches its future wrapped (QUnhandledException), this unwraps it.
std::exception_ptr caught();
// A send refused at once: a task failed with ShareServer::Problem switchedOff.
Tasks::Task switchedOff();
// The board a send was asked for is not among the boards (removed, or never
// made): nothing was sent.
struct BoardGone : std::exception {
    const char* what() const noexcept override { return "the board is not here"; }
};
// A send refused so: a task failed with BoardGone.
Tasks::Task boardGone();
// A web copy read to be sent is no longer the file it was made as (its size or
// its bytes changed since): nothing of it went, and its share-cache file was
// removed, so the next send makes it again.
struct CopyChanged : std::runtime_error {
    using std::runtime_error::runtime_error;
};
}  // namespace ShareWork

}  // namespace wendle
