/*
 * Runs one HTTP request to its end and makes it look synchronous to the caller. A local event loop
 * waits while the deadline, a repeating look at the stop flag and the size checks each may end the
 * request early. They all go through one function that records the first reason and aborts the
 * reply, and the finished signal then leaves the loop. The recorded reason is examined before the
 * reply's own error, so callers learn why the call was ended and not merely that it was cancelled.
 */
#include "WendleWriting/ServerCall.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

namespace wendle {

namespace {

// How often a running call looks at its stop flag.
constexpr int kStopLookMs = 10;

QNetworkRequest writerRequest(const QUrl& url, bool hasBody) {
    QNetworkRequest req(url);
    // A redirect comes back as its own 3xx status and its target is never contacted, so the
    // request's text goes only to the address given.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    req.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    req.setTransferTimeout(0);  // the call's own deadline ends it
    req.setRawHeader("Accept", "application/json");
    if (hasBody) req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    return req;
}

}  // namespace

ServerCall::Reply ServerCall::send(const QUrl& url, const std::optional<QByteArray>& json, int deadlineMs,
                                   const std::atomic<bool>& stop) {
    // A call already stopped never opens a connection.
    if (stop.load()) throw Failed(QStringLiteral("stopped"));
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // The unique_ptr below owns the reply; deletion by the manager would give it a second owner.
    manager.setAutoDeleteReplies(false);
    const QNetworkRequest req = writerRequest(url, json.has_value());
    std::unique_ptr<QNetworkReply> reply(json ? manager.post(req, *json) : manager.get(req));

    enum class Ended { no, late, stopped, tooLarge };
    Ended ended = Ended::no;
    // The reason is set before abort(), which emits finished itself. Later calls return at once,
    // so a deadline passing after a stop can't replace the first reason.
    const auto end = [&](Ended why) {
        if (ended != Ended::no) return;
        ended = why;
        reply->abort();
    };
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadline, &QTimer::timeout, reply.get(), [&] { end(Ended::late); });
    QTimer stopLook;
    QObject::connect(&stopLook, &QTimer::timeout, reply.get(), [&] {
        if (stop.load()) end(Ended::stopped);
    });
    const auto limit = [&](qint64 size) {
        if (size > kReplyLimit) end(Ended::tooLarge);
    };
    // A declared length over the limit ends the call before the body is taken in. Without that
    // header the value reads as 0 and passes, and the count of received bytes decides.
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(),
                     [&] { limit(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong()); });
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                     [&](qint64 received, qint64) { limit(received); });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(deadlineMs);
    stopLook.start(kStopLookMs);
    // A reply that has already finished won't emit the signal again, so entering the loop then
    // could leave nothing to quit it.
    if (!reply->isFinished()) loop.exec();
    // A last look at what actually arrived, whatever the progress signals reported. Exactly
    // 1,000,000 bytes pass; one more is too large.
    if (ended == Ended::no) limit(reply->bytesAvailable());

    switch (ended) {
    case Ended::late: throw Failed(QStringLiteral("the server took too long"));
    case Ended::stopped: throw Failed(QStringLiteral("stopped"));
    case Ended::tooLarge: throw Failed(QStringLiteral("the answer was too large"));
    case Ended::no: break;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // For example, a 404 is error 203 in Qt and is returned with its body, while a connection
    // closed midway is error 2 and throws, even if a 200 had already come.
    const int error = reply->error();
    // Connection, time-out and proxy errors (below 200) mean no whole answer
    // came; HTTP errors are answers.
    if (!status.isValid() || (error > 0 && error < 200)) throw Failed(reply->errorString());
    return {status.toInt(), reply->readAll()};
}

}  // namespace wendle
