#include "WendleSync/ShareServer.h"

#include "WendleCore/Share/Sha256Sum.h"
#include "WendleSync/SyncLog.h"

#include <QEventLoop>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>

namespace wendle {

namespace {

constexpr qint64 kNetworkReadAhead = 256 * 1024;

// The kind of a failed exchange by its name (SslHandshakeFailedError,
// ConnectionRefusedError, ...): the error's own text, which may name the
// address asked, never leaves the transport.
const char* errorKind(QNetworkReply::NetworkError error) {
    const char* name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error);
    return name ? name : "UnknownNetworkError";
}

// A request that follows no redirect, loads and saves no cookie, neither reads
// nor fills a cache, and checks TLS against the given authorities (the
// system's when none).
QNetworkRequest requestFor(const ShareServer::Request& r, const QList<QSslCertificate>& authorities) {
    QNetworkRequest req(r.url);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    req.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    req.setTransferTimeout(r.idleTimeoutMs);
    if (r.contentType) req.setRawHeader("Content-Type", *r.contentType);

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    if (!authorities.isEmpty()) tls.setCaCertificates(authorities);
    req.setSslConfiguration(tls);
    return req;
}

// The answer taken as it comes, into room made once for its announced
// length (or the room the caller gave, emptied first): a big answer is never
// held twice (the reply's buffer and a copy of it). Its sum, when asked for,
// grows with it: the sum is ready with the last byte. An answer past the
// limit is cut off, and its bytes are not kept; its status is.
class Answer {
public:
    Answer(QNetworkReply& reply, const ShareServer::Request& r) : reply_(reply), r_(r) {
        if (r.sha256) sum_.emplace();
        if (r.room) {
            body_.swap(*r.room);
            body_.truncate(0);  // its memory stays, what it held is no longer part of it
        }
    }

    // The most of this answer read: an error's body is read only for its code.
    void limit(qint64 size) {
        const int status = reply_.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (size > ShareServer::mostRead(status, r_.replyLimit) && !tooLarge_) {
            tooLarge_ = true;
            reply_.abort();
        }
    }

    // The length the answer announces: over the limit it ends the call, else
    // room is made for it. Answers the length taken (0 when none).
    qint64 announced() {
        const qint64 length = reply_.header(QNetworkRequest::ContentLengthHeader).toLongLong();
        limit(length);
        if (tooLarge_ || length <= 0) return 0;
        if (length > body_.size()) body_.reserve(static_cast<qsizetype>(length));
        return length;
    }

    void take() {
        const qint64 ready = reply_.bytesAvailable();
        if (tooLarge_ || ready <= 0) return;
        limit(body_.size() + ready);
        if (tooLarge_) return;
        const qsizetype at = body_.size();
        body_.resize(at + static_cast<qsizetype>(ready));
        const qint64 got = reply_.read(body_.data() + at, ready);
        body_.truncate(at + static_cast<qsizetype>(std::max<qint64>(got, 0)));
        if (!sum_) return;
        try {
            sum_->add(QByteArrayView(body_).sliced(at));
        } catch (const std::exception& e) {
            qCWarning(lcSync) << "Summing an answer as it came failed; it is summed once whole -" << e.what();
            sum_.reset();  // none is given, and the caller sums the bytes itself
            return;
        }
        // Summed, the bytes may be worked on while the next ones come.
        if (r_.arriving && answered()) r_.arriving(body_.data(), body_.size());
    }

    // The reply once the exchange ended. Connection, time-out, TLS and proxy
    // errors (below 200) mean no whole answer came, even when a status line
    // did; HTTP errors are answers.
    ShareServer::Reply finished() {
        const QVariant status = reply_.attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const int error = reply_.error();
        if (!status.isValid() || (!tooLarge_ && error > 0 && error < 200))
            throw std::runtime_error(std::string("no answer: ") + errorKind(reply_.error()));  // logged, never shown
        ShareServer::Reply out;
        out.status = status.toInt();
        out.tooLarge = tooLarge_;
        if (!tooLarge_) {
            out.bytes = std::move(body_);
            if (sum_) out.sha256 = sum_->hex();
        }
        return out;
    }

private:
    // Only a 2xx answer is worked on as it comes.
    bool answered() const {
        const int status = reply_.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return status >= 200 && status <= 299;
    }

    QNetworkReply& reply_;
    const ShareServer::Request& r_;
    QByteArray body_;
    std::optional<Sha256Sum> sum_;
    bool tooLarge_ = false;
};

// A call's two bounds, each ending the exchange as late: the body's while it
// is being sent, in proportion to its size (a big upload on a slow line takes
// what it takes, a peer taking a byte now and then does not hold it for
// ever), then the answer's deadline, from the request's last byte sent (or
// the answer's first, should that come sooner), which a big answer's
// announced length stretches at the same slowest rate.
class CallBounds {
public:
    explicit CallBounds(QNetworkReply& reply) {
        for (QTimer* timer : {&sending_, &deadline_}) {
            timer->setSingleShot(true);
            timer->setTimerType(Qt::PreciseTimer);  // a coarse timer may end the call up to 5 % early
            QObject::connect(timer, &QTimer::timeout, &reply, [this, &reply] {
                late_ = true;
                reply.abort();
            });
        }
    }
    void sending(int ms) { sending_.start(ms); }
    void answerDue(int deadlineMs) {
        sending_.stop();
        if (!deadline_.isActive() && !late_) deadline_.start(deadlineMs);
    }
    // An answer announced this long may take what it takes at the slowest
    // rate, when that is longer than what is left of the deadline.
    void answerLength(qint64 bytes, qint64 bytesPerSecond) {
        if (late_ || !deadline_.isActive() || bytes <= 0) return;
        const qint64 rate = std::max<qint64>(bytesPerSecond, 1);
        const qint64 ms = std::min<qint64>(bytes / rate * 1000 + bytes % rate * 1000 / rate,
                                           std::numeric_limits<int>::max());
        if (ms > deadline_.remainingTime()) deadline_.start(int(ms));
    }
    bool late() const { return late_; }

private:
    QTimer sending_;
    QTimer deadline_;
    bool late_ = false;
};

// The time the request's body may take to send: at the slowest rate, plus
// the idle time-out.
int sendLimitMs(const ShareServer::Request& r) {
    const qint64 rate = std::max<qint64>(r.slowestSendRate, 1);
    const qint64 bytes = r.body ? r.body->size() : 0;
    const qint64 ms = qint64(r.idleTimeoutMs) + bytes / rate * 1000 + bytes % rate * 1000 / rate;
    return int(std::min<qint64>(ms, std::numeric_limits<int>::max()));
}

}  // namespace

// One manager per call, on the calling thread with a local event loop, so a
// call shares no connection, cookie or cache with any other. Redirects are
// never followed: the redirect's own answer is the answer. TLS is checked
// against the given authorities (the system's when none) and the host name;
// certificate errors are never ignored, and nothing is retried in the clear.
// Besides the idle time-out, the request's body ends at its own bound and the
// answer at its deadline, however steadily either trickles.
ShareServer::Transport ShareServer::networkTransport(QList<QSslCertificate> authorities) {
    return [authorities = std::move(authorities)](const Request& r) -> Reply {
        QNetworkAccessManager manager;
        manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        manager.setAutoDeleteReplies(false);

        const QNetworkRequest req = requestFor(r, authorities);
        std::unique_ptr<QNetworkReply> reply(r.body ? manager.sendCustomRequest(req, r.method, *r.body)
                                                     : manager.sendCustomRequest(req, r.method));
        // What the network thread holds for this call before it is read here
        // stays small: while this thread is busy (summing what came), the rest
        // waits in the connection instead of in memory.
        reply->setReadBufferSize(kNetworkReadAhead);
        QEventLoop loop;
        CallBounds bounds(*reply);
        if (r.body && !r.body->isEmpty()) {
            QObject::connect(reply.get(), &QNetworkReply::uploadProgress, reply.get(), [&](qint64 sent, qint64 total) {
                if (total > 0 && sent >= total) bounds.answerDue(r.deadlineMs);
            });
            bounds.sending(sendLimitMs(r));
        } else {
            bounds.answerDue(r.deadlineMs);
        }
        // The caller's stop flag, looked at while the exchange runs.
        bool stopped = false;
        QTimer watch;
        if (r.stop) {
            QObject::connect(&watch, &QTimer::timeout, reply.get(), [&] {
                if (!r.stop->load() || stopped) return;
                stopped = true;
                reply->abort();
            });
            watch.start(kStopPollMs);
        }
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        Answer answer(*reply, r);
        QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), [&] {
            bounds.answerDue(r.deadlineMs);
            bounds.answerLength(answer.announced(), r.slowestSendRate);
        });
        QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                         [&](qint64 received, qint64) { answer.limit(received); });
        QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&] { answer.take(); });
        if (!reply->isFinished()) loop.exec();
        answer.take();
        if (stopped) throw Stopped();
        // (A deadline reached just as the answer ended leaves the answer whole.)
        if (bounds.late() && reply->error() == QNetworkReply::OperationCanceledError) throw TimedOut();
        return answer.finished();
    };
}

}  // namespace wendle
