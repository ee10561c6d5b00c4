/*
 * Carries every call to the share server and turns its outcome into bytes or one of a few
 * exceptions. `exchange` checks that sharing is on and the address allowed, fills in a Request,
 * runs the transport in `send_` and translates its failures; `classify` then judges the HTTP
 * status, and `request` is the two in a row. Which constructor was used decides whether the
 * address check applies: it belongs to the real network and is skipped for a transport handed in.
 * The messages are the wording of those exceptions for the user.
 */
#include "WendleSync/ShareServer.h"

#include "Common/Log.h"
#include "WendleSync/SyncLog.h"
#include "WendleSync/WendleSync.h"

#include <QSettings>
#include <algorithm>

namespace wendle {

using Kind = ShareServer::Problem::Kind;

// Only `unexpected` shows the status. The switch has no default, so a compiler can warn about a
// kind without a text; the empty string after it is for a value outside the enum.
QString ShareServer::Problem::message() const {
    switch (kind_) {
    case Kind::unexpected:
        return QStringLiteral("The share server answered oddly (%1). Try again in a minute.").arg(status_);
    case Kind::switchedOff: return QStringLiteral("Sharing isn't switched on yet. Nothing has left this computer.");
    case Kind::offline:
        return QStringLiteral("Couldn't reach the share server. Check this computer is online and try again.");
    case Kind::testServerOff:
        return QStringLiteral("The test share server isn't running on this computer. Start it, then try again.");
    case Kind::notOnServer:
        return QStringLiteral(
            "This isn't online any more (it hadn't been used for 90 days). Copy the link to put it back.");
    case Kind::tooManyBoards:
        return QStringLiteral("You've shared as many boards as the share server allows. "
                              "Switch off links you no longer need, then try again.");
    case Kind::storageFull:
        return QStringLiteral("Your shared boards use all the storage space the share server allows. "
                              "Switch off links you no longer need, then try again.");
    case Kind::tooBig:
        return QStringLiteral("Something on this board is too big to share. Try a shorter or smaller video.");
    case Kind::busy: return QStringLiteral("The share server is busy. Try again in a minute.");
    }
    return {};
}

// The request side may promise that nothing was sent because the body is dumped before the call
// begins. The reply side leaves the problem's detail out.
QString ShareServer::DataProblem::message() const {
    if (side_ == Side::request)
        return QStringLiteral("Something on this board couldn't be written for sharing (%1). Nothing was sent.")
            .arg(problem_.text());
    return QStringLiteral("The share server's answer couldn't be read. Try again in a minute.");
}

// Each move takes a different member of `network`, so none is read after being emptied.
ShareServer::ShareServer(QUrl base, bool online, Network network)
    : base_(std::move(base)), online_(online), send_(networkTransport(std::move(network.authorities))),
      realNetwork_(true), mayReach_(std::move(network.mayReach)),
      deadlineMs_(network.deadlineMs.value_or(kCallDeadlineMs)) {
    if (!mayReach_)
        mayReach_ = [](const QUrl& url) {
            // Opened at each check, not once at construction, so a changed setting counts from the
            // next call on.
            const QSettings settings;
            return WendleSync::mayReach(url, settings);
        };
}

ShareServer::ShareServer(QUrl base, bool online, Transport send)
    : base_(std::move(base)), online_(online), send_(std::move(send)), realNetwork_(false) {}

// A copy with another base: transport, on/off state, deadline and link base stay the same. On the
// real network the copied address check is replaced, as it would judge by the old rule.
ShareServer ShareServer::at(const QUrl& base) const {
    ShareServer other = *this;
    other.base_ = base;
    if (realNetwork_)
        other.mayReach_ = [base](const QUrl& url) {
            // Allows exactly the new base, and that only when it is this computer or comes out of
            // `serverAddress` unchanged. The base is captured by value, so the check outlives the
            // argument.
            return url == base && (WendleSync::isThisComputer(url) || WendleSync::serverAddress(url) == url);
        };
    return other;
}

bool ShareServer::isThisComputer() const { return WendleSync::isThisComputer(base_); }

QString ShareServer::tokenHash(const QString& token) { return sha256Hex(token.toUtf8()); }

// Joins with exactly one slash if `path` has none in front: "/share" and "b/x" give "/share/b/x",
// and an empty base path gives "/b/x". Reading decoded and setting decoded belong together;
// otherwise a "%20" in the base would turn into "%2520".
QUrl ShareServer::under(const QUrl& base, const QString& path) {
    QUrl url = base;
    QString full = base.path(QUrl::FullyDecoded);
    if (!full.endsWith(u'/')) full += u'/';
    full += path;
    url.setPath(full, QUrl::DecodedMode);
    return url;
}

namespace {

// The "error" text of an error's body; none when it has none. An error's code
// is small: a body too big to be read whole holds none.
std::optional<std::string> errorCode(const ShareServer::Reply& reply) {
    if (reply.tooLarge) return std::nullopt;
    auto parsed = JsonKit::parse(std::string_view(reply.bytes.constData(), reply.bytes.size()));
    // A body that is no JSON object, such as a proxy's HTML page, is no failure here: it gives no
    // code, and `classify` goes by the status alone.
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const auto it = parsed->find("error");
    if (it == parsed->end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace

// Used by the transport while reading and by `exchange` afterwards, so both cut at the same size.
// A status of 0, before any status line, counts as an error, and a `replyLimit` below the error
// limit holds for errors too.
qint64 ShareServer::mostRead(int status, qint64 replyLimit) {
    const bool answered = status >= 200 && status <= 299;
    return answered ? replyLimit : std::min(replyLimit, kErrorReplyLimit);
}

// Redirects are not followed, so a 301 ends as `unexpected`. A 2xx answer cut off for its size
// does too, since part of an answer must not pass for the whole.
QByteArray ShareServer::classify(const Reply& reply) {
    const int status = reply.status;
    if (status >= 200 && status <= 299) {
        if (reply.tooLarge) throw Problem(Kind::unexpected, status);
        return reply.bytes;
    }
    const std::optional<std::string> code = errorCode(reply);
    if (status == 404) throw Problem(Kind::notOnServer);
    // One status has three meanings, told apart by the code. With no code, or an unknown one, both
    // comparisons are false and it is `tooBig`.
    if (status == 413) {
        if (code == "TooManyBoards") throw Problem(Kind::tooManyBoards);
        if (code == "StorageFull") throw Problem(Kind::storageFull);
        throw Problem(Kind::tooBig);
    }
    if (status == 429) throw Problem(Kind::busy);
    throw Problem(Kind::unexpected, status);
}

QByteArray ShareServer::request(const QByteArray& method, const QString& path, std::optional<QByteArray> body,
                                std::optional<QByteArray> contentType,
                                std::shared_ptr<const std::atomic<bool>> stop) const {
    return classify(exchange(method, path, std::move(body), std::move(contentType), std::move(stop), false));
}

// Gives back whatever status the server answered, a 404 included; it throws only when the call was
// refused, stopped or got no answer. Callers wanting errors as exceptions pass the result through
// `classify`.
ShareServer::Reply ShareServer::exchange(const QByteArray& method, const QString& path, std::optional<QByteArray> body,
                                         std::optional<QByteArray> contentType,
                                         std::shared_ptr<const std::atomic<bool>> stop, bool sha256,
                                         std::function<void(char*, qsizetype)> arriving, QByteArray* room,
                                         qint64 replyLimit) const {
    // The gate: nothing is built or sent while sharing is off or the address
    // may not be reached.
    if (!online_) throw Problem(Kind::switchedOff);
    // With no check set, the real network is refused.
    if (realNetwork_ && !(mayReach_ && mayReach_(base_))) throw Problem(Kind::switchedOff);

    Request r;
    r.method = method;
    r.url = under(base_, path);
    // A body handed in with GET or DELETE is dropped.
    if (method != "GET" && method != "DELETE") r.body = std::move(body);
    r.contentType = std::move(contentType);
    r.deadlineMs = deadlineMs_;
    r.replyLimit = replyLimit;
    r.sha256 = sha256;
    // The transport hands on arriving bytes only once they are summed, so `arriving` has no use
    // without the sum. `room` is dropped with it, leaving the caller's array untouched.
    if (sha256) {
        r.arriving = std::move(arriving);
        r.room = room;
    }
    // Looked at before sending, as the transport polls the flag only at intervals; it must come
    // before the move below, which empties `stop`.
    if (stop && stop->load()) throw Stopped();
    r.stop = std::move(stop);

    try {
        Reply reply = send_(r);
        // Measured again because `send_` may be any function and need not keep the limit. With a
        // limit of 10, 10 bytes pass and 11 are dropped, the status being kept.
        if (!reply.tooLarge && reply.bytes.size() > mostRead(reply.status, replyLimit)) {
            reply.tooLarge = true;
            reply.bytes.clear();
        }
        return reply;
    } catch (const Stopped&) {
        // Caught ahead of the catch-all, which would report the caller's own stop as a server that
        // can't be reached.
        throw;
    } catch (const TimedOut&) {
        // The server is there but too slow to be of use, wherever it is.
        throw Problem(Kind::offline);
    } catch (...) {
        // The transport's own error is never shown or passed on: it is logged.
        qCInfo(lcSync).noquote() << "The share server at" << base_.host() << "gave no answer -" << Log::currentError();
        // On this computer the advice is to start the test server, not to check the connection. A
        // time-out never gets here: it is `offline` for either.
        throw Problem(isThisComputer() ? Kind::testServerOff : Kind::offline);
    }
}

// The shared address holds the token itself, where the calls send its digest. It is built on
// `linkBase_` when that is set, so links can point elsewhere than the calls go.
QUrl ShareServer::address(const ShareLink& link) const {
    return under(linkBase_.value_or(base_), QStringLiteral("b/") + link.token);
}

// Same base rule; "s/" instead of "b/" keeps phone links apart from board links.
QUrl ShareServer::address(const PhoneLink& link) const {
    return under(linkBase_.value_or(base_), QStringLiteral("s/") + link.token);
}

}  // namespace wendle
