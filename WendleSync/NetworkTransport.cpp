#include "WendleSync/ShareServer.h"

#include "WendleCore/Share/Sha256Sum.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>

namespace wendle {

namespace {
constexpr qint64 kNetworkReadAhead = 256 * 1024;
}  // namespace

// One manager per call, on the calling thread with a local event loop, so a
// call shares no connection, cookie or cache with any other. Redirects are
// never followed: the redirect's own answer is the answer. TLS is checked
// against the given authorities (the system's when none) and the host name;
// certificate errors are never ignored, and nothing is retried in the clear.
// Besides the idle time-out, the whole call ends at its deadline, however
// steadily the answer trickles in.
ShareServer::Transport ShareServer::networkTransport(QList<QSslCertificate> authorities) {
    return [authorities = std::move(authorities)](const Request& r) -> Reply {
        QNetworkAccessManager manager;
        manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        manager.setAutoDeleteReplies(false);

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

        std::unique_ptr<QNetworkReply> reply(r.body ? manager.sendCustomRequest(req, r.method, *r.body)
                                                     : manager.sendCustomRequest(req, r.method));
        // What the network thread holds for this call before it is read here
        // stays small: while this thread is busy (summing what came), the rest
        // waits in the connection instead of in memory.
        reply->setReadBufferSize(kNetworkReadAhead);
        bool tooLarge = false;
        bool late = false;
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        deadline.setTimerType(Qt::PreciseTimer);  // a coarse timer may end the call up to 5 % early
        QObject::connect(&deadline, &QTimer::timeout, reply.get(), [&] {
            late = true;
            reply->abort();
        });
        deadline.start(r.deadlineMs);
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
        const auto limit = [&](qint64 size) {
            if (size > kReplyLimit && !tooLarge) {
                tooLarge = true;
                reply->abort();
            }
        };
        // Only a 2xx answer is worked on as it comes.
        const auto answered = [&] {
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            return status >= 200 && status <= 299;
        };
        // The answer taken as it comes, into room made once for its announced
        // length: a big answer is never held twice (the reply's buffer and a
        // copy of it). Its sum, when asked for, grows with it: the sum is ready
        // with the last byte.
        QByteArray body;
        std::optional<Sha256Sum> sum;
        if (r.sha256) sum.emplace();
        const auto take = [&] {
            const qint64 ready = reply->bytesAvailable();
            if (tooLarge || ready <= 0) return;
            limit(body.size() + ready);
            if (tooLarge) return;
            const qsizetype at = body.size();
            body.resize(at + static_cast<qsizetype>(ready));
            const qint64 got = reply->read(body.data() + at, ready);
            body.truncate(at + static_cast<qsizetype>(std::max<qint64>(got, 0)));
            if (!sum) return;
            try {
                sum->add(QByteArrayView(body).sliced(at));
            } catch (const std::exception&) {
                sum.reset();  // none is given, and the caller sums the bytes itself
                return;
            }
            // Summed, the bytes may be worked on while the next ones come.
            if (r.arriving && answered()) r.arriving(body.data(), body.size());
        };
        QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), [&] {
            const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            limit(length);
            if (!tooLarge && length > body.size()) body.reserve(static_cast<qsizetype>(length));
        });
        QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                         [&](qint64 received, qint64) { limit(received); });
        QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), take);
        if (!reply->isFinished()) loop.exec();
        take();
        if (stopped) throw Stopped();
        // (A deadline reached just as the answer ended leaves the answer whole.)
        if (late && reply->error() == QNetworkReply::OperationCanceledError) throw TimedOut();

        // Connection, time-out, TLS and proxy errors (below 200) mean no whole
        // answer came, even when a status line did; HTTP errors are answers.
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const int error = reply->error();
        if (!status.isValid() || (!tooLarge && error > 0 && error < 200))
            throw std::runtime_error("no answer");  // never shown
        Reply out;
        out.status = status.toInt();
        out.tooLarge = tooLarge;
        if (!tooLarge) {
            out.bytes = std::move(body);
            if (sum) out.sha256 = sum->hex();
        }
        return out;
    };
}

}  // namespace wendle
