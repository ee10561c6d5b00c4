#include "WendleSync/HandoffLock.h"
#include "WendleSync/ShareServer.h"
#include "WendleSync/WendleSync.h"

#include "ShareStandIn.h"
#include "Support/HostileJson.h"
#include "Support/LogCatcher.h"
#include "WendleCore/Share/ShareFixtures.h"

#include <QSettings>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace wendle;
using Kind = ShareServer::Problem::Kind;
using shareStandIn::Recorded;
using shareStandIn::Scripted;
using shareStandIn::StandIn;

namespace {

const QString kToken = QStringLiteral("tok_SECRET-abcdefghijklmnopqrstuvwxyz0123456");

// A client of the stand-in over the real network transport, trusting only the
// fixture's authority; the reach rule is the configuration's own.
ShareServer clientOf(const QUrl& base, bool online = true) {
    ShareServer::Network network;
    network.authorities = shareStandIn::authority();
    network.mayReach = [](const QUrl& url) {
        QSettings none(QStringLiteral("/nonexistent/veskar-test.ini"), QSettings::IniFormat);
        return WendleSync::mayReach(url, none);
    };
    return ShareServer(base, online, network);
}

template <class F>
std::optional<ShareServer::Problem> problemOf(F&& call) {
    try {
        call();
    } catch (const ShareServer::Problem& p) {
        return p;
    }
    return std::nullopt;
}

std::string upper(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper().toStdString(); }

bool holdsToken(const Recorded& r) {
    const std::string token = kToken.toStdString();
    if (r.path.find(token) != std::string::npos || r.body.find(token) != std::string::npos) return true;
    for (const auto& [k, v] : r.headers)
        if (v.find(token) != std::string::npos) return true;
    return false;
}

// A plain HTTP listener on this computer's loopback address that serves its
// first connection on a thread of its own. `receiveBuffer` (bytes, 0: the
// system's) is set before it listens.
class LoopbackLine {
public:
    explicit LoopbackLine(int receiveBuffer = 0) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (receiveBuffer > 0) ::setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof at;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 && ::listen(listener_, 1) == 0 &&
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &length) == 0)
            port_ = ntohs(at.sin_port);
    }
    ~LoopbackLine() {
        ::shutdown(listener_, SHUT_RDWR);  // ends an accept still waiting
        if (server_.joinable()) server_.join();
        ::close(listener_);
    }
    // `serve` gets the connection and closes it.
    void serve(std::function<void(int)> serve) {
        server_ = std::thread([this, serve = std::move(serve)] {
            const int c = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c >= 0) serve(c);
        });
    }
    QUrl base() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port_)); }

    // The request's head, through its blank line, with what came after it;
    // none when the connection ended first.
    static std::optional<std::string> head(int c) {
        std::string head;
        char chunk[64 * 1024];
        while (head.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(c, chunk, sizeof chunk, 0);
            if (n <= 0) return std::nullopt;
            head.append(chunk, std::size_t(n));
        }
        return head;
    }

private:
    int listener_ = -1;
    int port_ = 0;
    std::thread server_;
};

// A listener that takes one request's body at `bytesPerSecond`, as a slow
// upload line would, and answers 200 at once after its last byte. Its own
// receive buffer is small, so the pace shows on the sending side.
class SlowLine {
public:
    explicit SlowLine(double bytesPerSecond) : rate_(bytesPerSecond) {
        line_.serve([this](int c) { take(c); });
    }
    QUrl base() const { return line_.base(); }
    long long bodyRead() const { return read_; }
    double readSeconds() const { return seconds_; }

private:
    void take(int c) {
        const std::optional<std::string> head = LoopbackLine::head(c);
        if (!head) return (void)::close(c);
        const std::size_t end = head->find("\r\n\r\n");
        long long length = 0;
        const std::size_t field = head->find("Content-Length: ");
        if (field != std::string::npos && field < end) length = std::stoll(head->substr(field + 16));
        long long got = static_cast<long long>(head->size() - end - 4);
        char chunk[64 * 1024];
        const auto start = std::chrono::steady_clock::now();
        while (got < length) {
            const ssize_t n = ::recv(c, chunk, std::size_t(std::min<long long>(sizeof chunk, length - got)), 0);
            if (n <= 0) break;
            got += n;
            std::this_thread::sleep_until(start + std::chrono::duration<double>(double(got) / rate_));
        }
        read_ = got;
        seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        ::send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
        ::close(c);
    }

    double rate_;
    std::atomic<long long> read_{0};
    std::atomic<double> seconds_{0};
    LoopbackLine line_{16 * 1024};  // last: its thread ends before the fields it writes go
};

// A listener that answers one request with the given bytes as they are, then
// closes the connection.
class OneAnswer {
public:
    explicit OneAnswer(std::string answer) : answer_(std::move(answer)) {
        line_.serve([this](int c) {
            if (LoopbackLine::head(c)) ::send(c, answer_.data(), answer_.size(), MSG_NOSIGNAL);
            ::close(c);
        });
    }
    QUrl base() const { return line_.base(); }

private:
    std::string answer_;
    LoopbackLine line_;
};

// A listener that answers one request with 200 and `body`, sent at
// `bytesPerSecond` as a slow download line would carry it, then closes.
class SlowAnswer {
public:
    SlowAnswer(QByteArray body, double bytesPerSecond) : body_(std::move(body)), rate_(bytesPerSecond) {
        line_.serve([this](int c) {
            if (LoopbackLine::head(c)) send(c);
            ::close(c);
        });
    }
    QUrl base() const { return line_.base(); }

private:
    void send(int c) const {
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                                 std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n";
        if (::send(c, head.data(), head.size(), MSG_NOSIGNAL) <= 0) return;
        const auto start = std::chrono::steady_clock::now();
        for (qsizetype at = 0; at < body_.size();) {
            const qsizetype run = std::min<qsizetype>(64 * 1024, body_.size() - at);
            const ssize_t sent = ::send(c, body_.constData() + at, std::size_t(run), MSG_NOSIGNAL);
            if (sent <= 0) return;
            at += sent;
            std::this_thread::sleep_until(start + std::chrono::duration<double>(double(at) / rate_));
        }
    }

    QByteArray body_;
    double rate_;
    LoopbackLine line_;  // last: its thread ends before the fields it reads go
};

}  // namespace

// Every call's method, path, content type and exact body bytes as the service
// receives them; the raw token appears in none of them, only its digest.
TEST(ShareCalls, SendEachCallsMethodPathAndExactBodyWithoutTheToken) {
    StandIn service;
    const ShareServer client = clientOf(service.base());
    const QUuid board = ShareFixtures::kBoard;
    const QUuid shot = ShareFixtures::kShot;
    ShareLink link(ShareFixtures::kLink, kToken, ShareFixtures::at(1'700'000'000));
    PhoneLink phone(kToken, ShareFixtures::at(1'700'000'000));
    phone.applied = 0;
    const QByteArray picture("\xff\xd8 picture bytes", 16);
    const WebFingerprint hash = WebFingerprint::of(picture);
    const std::string digest = ShareServer::tokenHash(kToken).toStdString();

    EXPECT_EQ(client.missing({QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b")}),
              (std::vector<QString>{"b", "a", "b"}));
    client.upload(picture, hash, QStringLiteral("image/jpeg"));
    EXPECT_TRUE(service.hasMedia(hash.text().toStdString()));
    EXPECT_EQ(client.missing({hash.text()}), std::vector<QString>{});
    client.putBoard(ShareFixtures::fullPage());
    client.putLink(link, board, ShareOptions(true, false, true, std::nullopt));
    client.revoke(link.id);
    client.putShootDay(ShareFixtures::fullShootDay(), phone);
    client.pushTicks(board, {PhoneTick(shot, true, 99, std::nullopt), PhoneTick(shot, false, 5, 1234)});
    // The service keeps the ticks it took, each stamped later than the one before.
    const std::vector<PhoneTick> back = client.phoneTicks(board);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_GT(back[1].at, back[0].at);
    EXPECT_EQ(back[0].made, std::nullopt);
    EXPECT_EQ(back[1].made, 1234);
    EXPECT_TRUE(client.activity(board).empty());
    client.revokeShootDay(board);

    const std::string B = upper(board);
    const std::string page = JsonKit::dump(ShareFixtures::fullPage().forServer().toJson()).value();
    const std::string day = JsonKit::dump(ShareFixtures::fullShootDay().forServer().toJson()).value();
    struct Want {
        std::string method, path;
        std::optional<std::string> type;
        std::string body;
    };
    const std::vector<Want> want{
        {"POST", "/api/media/missing", "application/json", R"({"hashes":["b","a","b"]})"},
        {"PUT", "/api/media/" + hash.text().toStdString(), "image/jpeg", picture.toStdString()},
        {"POST", "/api/media/missing", "application/json", "{\"hashes\":[\"" + hash.text().toStdString() + "\"]}"},
        {"PUT", "/api/boards/" + B, "application/json", page},
        {"PUT", "/api/links/" + upper(link.id), "application/json",
         "{\"board\":\"" + B + R"(","options":{"approve":true,"comments":false,"download":true},"password":null,"tokenHash":")" +
             digest + "\"}"},
        {"DELETE", "/api/links/" + upper(link.id), std::nullopt, ""},
        {"PUT", "/api/shootdays/" + B, "application/json",
         "{\"applied\":0,\"snapshot\":" + day + ",\"tokenHash\":\"" + digest + "\"}"},
        {"POST", "/api/shootdays/" + B + "/ticks", "application/json",
         "{\"ticks\":[{\"done\":true,\"shot\":\"" + upper(shot) + "\"},{\"done\":false,\"made\":1234,\"shot\":\"" +
             upper(shot) + "\"}]}"},
        {"GET", "/api/shootdays/" + B + "/ticks", std::nullopt, ""},
        {"GET", "/api/boards/" + B + "/activity", std::nullopt, ""},
        {"DELETE", "/api/shootdays/" + B, std::nullopt, ""},
    };
    const auto got = service.requests();
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].method + " " + want[i].path);
        EXPECT_EQ(got[i].method, want[i].method);
        EXPECT_EQ(got[i].path, want[i].path);
        EXPECT_EQ(got[i].header("Content-Type"), want[i].type);
        EXPECT_EQ(got[i].body, want[i].body);
        EXPECT_FALSE(got[i].header("Cookie"));
        EXPECT_FALSE(holdsToken(got[i]));
    }

    // A phone link without `applied` sends no such key; with a password it
    // sits beside the options.
    phone.applied = std::nullopt;
    client.putShootDay(ShareFixtures::fullShootDay(), phone);
    client.putLink(link, board, ShareOptions(false, true, false, QStringLiteral("pw")));
    const auto last = service.requests();
    EXPECT_EQ(last[last.size() - 2].body.find("\"applied\""), std::string::npos);
    EXPECT_NE(last.back().body.find(R"("password":"pw")"), std::string::npos);

    // The addresses handed out hold the token; they are built, never sent.
    EXPECT_EQ(client.address(link).toString(), service.base().toString() + "/b/" + kToken);
    ShareServer other = client;
    other.setLinkBase(QUrl(QStringLiteral("http://192.168.1.20:8787")));
    EXPECT_EQ(other.address(phone).toString(), QStringLiteral("http://192.168.1.20:8787/s/") + kToken);
    EXPECT_EQ(service.requests().size(), last.size());
}

// Each put of a shoot day sends the newest phone link's digest; the service
// keeps only that one, so a phone holding an older link is shut out, and a
// pending switch-off of the older link may be dropped once a newer one is up.
TEST(ShareCalls, EveryShootDayPutReplacesTheTokenDigest) {
    StandIn service;
    const ShareServer client = clientOf(service.base());
    const ShootDaySnapshot day = ShareFixtures::fullShootDay();
    const std::string B = upper(day.boardID);
    client.putShootDay(day, PhoneLink(QStringLiteral("first-token"), Date{}));
    client.putShootDay(day, PhoneLink(QStringLiteral("second-token"), Date{}));
    EXPECT_EQ(service.shootDayTokenHash(B), ShareServer::tokenHash(QStringLiteral("second-token")).toStdString());
}

// The service's statuses and error codes, over the network.
TEST(ShareCalls, StatusesAndErrorCodesBecomeTheirProblems) {
    StandIn service;
    const ShareServer client = clientOf(service.base());
    const QUuid id = QUuid::createUuid();
    const std::string path = "/api/links/" + upper(id);
    struct Row {
        int status;
        std::string body;
        std::optional<ShareServer::Problem> want;  // none: success
    };
    const std::vector<Row> rows{
        {200, "", std::nullopt},
        {201, "{}", std::nullopt},
        {204, "", std::nullopt},
        {200, R"({"error":"TooManyBoards"})", std::nullopt},
        {404, R"({"error":"TooManyBoards"})", ShareServer::Problem(Kind::notOnServer)},
        {413, R"({"error":"TooManyBoards"})", ShareServer::Problem(Kind::tooManyBoards)},
        {413, R"({"error":"StorageFull"})", ShareServer::Problem(Kind::storageFull)},
        {413, R"({"error":"storagefull"})", ShareServer::Problem(Kind::tooBig)},
        {413, R"({"error":413})", ShareServer::Problem(Kind::tooBig)},
        {413, "", ShareServer::Problem(Kind::tooBig)},
        {413, "not json", ShareServer::Problem(Kind::tooBig)},
        {429, R"({"error":"StorageFull"})", ShareServer::Problem(Kind::busy)},
        {302, "", ShareServer::Problem(Kind::unexpected, 302)},
        {400, R"({"error":"Bad"})", ShareServer::Problem(Kind::unexpected, 400)},
        {500, "", ShareServer::Problem(Kind::unexpected, 500)},
        {503, "", ShareServer::Problem(Kind::unexpected, 503)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.status) + " " + row.body);
        service.script("DELETE", path, Scripted{row.status, row.body, {}}, 1);
        EXPECT_EQ(problemOf([&] { client.revoke(id); }), row.want);
    }
    EXPECT_EQ(ShareServer::Problem(Kind::unexpected, 302).message().toStdString(),
              "The share server answered oddly (302). Try again in a minute.");
}

// A redirect is answered as it is: its target is never asked.
TEST(ShareTransport, ARedirectIsNeverFollowed) {
    StandIn service;
    StandIn elsewhere;
    const QUuid id = QUuid::createUuid();
    for (int status : {301, 302, 307, 308}) {
        service.script("DELETE", "/api/links/" + upper(id),
                       Scripted{status, "", {{"Location", elsewhere.base().toString().toStdString() + "/api/links/" + upper(id)}}},
                       1);
        EXPECT_EQ(problemOf([&] { clientOf(service.base()).revoke(id); }), ShareServer::Problem(Kind::unexpected, status));
    }
    EXPECT_TRUE(elsewhere.requests().empty());
}

// Certificates that do not prove the server fail like no connection at all:
// the request never completes, and nothing is retried in the clear. The log
// tells the failed handshake from a closed port.
TEST(ShareTransport, AnUntrustedOrMisnamedCertificateSendsNothing) {
    for (const char* certificate : {"self", "wrongname"}) {
        SCOPED_TRACE(certificate);
        StandIn impostor(certificate);
        LogCatcher log;
        EXPECT_EQ(problemOf([&] { clientOf(impostor.base()).revoke(QUuid::createUuid()); }),
                  ShareServer::Problem(Kind::testServerOff));
        EXPECT_TRUE(impostor.requests().empty());
        EXPECT_EQ(log.count(QStringLiteral("wendle.sync"), QtInfoMsg, QStringLiteral("SslHandshakeFailedError")), 1);
    }
}

TEST(ShareTransport, AClosedPortIsTheTestServerBeingOff) {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    LogCatcher log;
    EXPECT_EQ(problemOf([&] { clientOf(QUrl(QStringLiteral("https://127.0.0.1:%1").arg(port))).revoke(QUuid()); }),
              ShareServer::Problem(Kind::testServerOff));
    EXPECT_EQ(log.count(QStringLiteral("wendle.sync"), QtInfoMsg, QStringLiteral("ConnectionRefusedError")), 1);
}

// An answer bigger than any the service sends is refused, whether it comes as
// it is or packed small (a compression bomb); neither is ever handed on whole.
TEST(ShareTransport, AHugeAnswerIsRefused) {
    StandIn service;
    const std::string huge = "{\"missing\":[\"" + std::string(ShareServer::kReplyLimit + 1024, 'a') + "\"]}";
    service.script("POST", "/api/media/missing", Scripted{200, huge, {}, "application/octet-stream"}, 1);
    EXPECT_EQ(problemOf([&] { clientOf(service.base()).missing({}); }), ShareServer::Problem(Kind::unexpected, 200));

    service.script("POST", "/api/media/missing",
                   Scripted{200, huge, {}}, 1);
    bool refused = false;
    try {
        clientOf(service.base()).missing({});
    } catch (const ShareServer::Problem&) {
        refused = true;
    } catch (const ShareServer::DataProblem&) {
        refused = true;
    }
    EXPECT_TRUE(refused);
}

// An error too big to read is still its status's problem: the status is read
// first, and of an error's body no more than its code could need (a 413's
// code, then, is none). A 2xx answer that big is still refused.
TEST(ShareTransport, AHugeErrorIsItsStatusesProblem) {
    StandIn service;
    const QUuid id = QUuid::createUuid();
    const std::string huge(ShareServer::kReplyLimit + 1024, 'a');
    struct Row {
        int status;
        ShareServer::Problem want;
    };
    const Row rows[] = {
        {404, ShareServer::Problem(Kind::notOnServer)}, {413, ShareServer::Problem(Kind::tooBig)},
        {429, ShareServer::Problem(Kind::busy)},        {503, ShareServer::Problem(Kind::unexpected, 503)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.status);
        service.script("DELETE", "/api/links/" + upper(id), Scripted{row.status, huge, {}, "application/octet-stream"}, 1);
        EXPECT_EQ(problemOf([&] { clientOf(service.base()).revoke(id); }), row.want);
        // The same from any transport that stopped reading it.
        const ShareServer cutOff(QUrl("https://share.example"), true, [&](const ShareServer::Request&) {
            return ShareServer::Reply{row.status, QByteArray(), true};
        });
        EXPECT_EQ(problemOf([&] { cutOff.revoke(id); }), row.want);
    }
    // An error's body past what its code needs is not read: a 413 whose code
    // comes after a megabyte of padding is too big, whichever transport.
    const std::string padded = R"({"pad":")" + std::string(ShareServer::kErrorReplyLimit, ' ') + R"(","error":"StorageFull"})";
    service.script("DELETE", "/api/links/" + upper(id), Scripted{413, padded, {}, "application/octet-stream"}, 1);
    EXPECT_EQ(problemOf([&] { clientOf(service.base()).revoke(id); }), ShareServer::Problem(Kind::tooBig));
    const ShareServer padding(QUrl("https://share.example"), true, [&](const ShareServer::Request&) {
        return ShareServer::Reply{413, QByteArray::fromStdString(padded)};
    });
    EXPECT_EQ(problemOf([&] { padding.revoke(id); }), ShareServer::Problem(Kind::tooBig));
}

// An answer whose connection ends before the length it announced is no
// answer: its first bytes are never taken as the whole. (A chunked answer cut
// before its last chunk is not always told apart by the network stack when
// the close comes with the data; what such answers carry is checked by what
// reads them: JSON whole, pieces by their names and seals.)
TEST(ShareTransport, AnAnswerCutShortIsNoAnswer) {
    {
        OneAnswer line("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n{\"box\":\"abc");
        ShareServer::Request r;
        r.method = "GET";
        r.url = ShareServer::under(line.base(), QStringLiteral("api/handoffs/x"));
        EXPECT_ANY_THROW(ShareServer::networkTransport()(r));
    }
    OneAnswer whole("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabc");
    ShareServer::Request r;
    r.method = "GET";
    r.url = ShareServer::under(whole.base(), QStringLiteral("api/handoffs/x"));
    EXPECT_EQ(ShareServer::networkTransport()(r).bytes, QByteArrayLiteral("abc"));
}

// The body's own bound: a peer that keeps taking the body, never idle, but
// slower than the bound allows (the time the body takes at the slowest rate,
// plus the idle time-out) is cut off there, as a call past its deadline.
TEST(ShareTransport, ABodyTakenSlowerThanItsBoundIsCutOff) {
    const QByteArray video(24'000'000, 'v');
    SlowLine line(2e6);  // the whole body in 12 s
    ShareServer::Request r;
    r.method = "PUT";
    r.url = ShareServer::under(line.base(), QStringLiteral("api/media/x"));
    r.body = video;
    r.contentType = QByteArrayLiteral("video/mp4");
    r.idleTimeoutMs = 2000;
    r.slowestSendRate = 100'000'000;  // the bound: 2 s and 0.24 s
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(ShareServer::networkTransport()(r), ShareServer::TimedOut);
    EXPECT_GE(clock.elapsed(), 2240);
    EXPECT_LT(clock.elapsed(), 11000);
}

// The gate: with sharing off, or an address the reach rule refuses, a real
// listener sees no connection at all: the first it sees is the one made
// after the call returned.
TEST(ShareGate, NothingLeavesWhenSharingIsOffOrTheAddressIsRefused) {
    for (const char* host : {"127.0.0.1", "127.0.0.2"}) {
        SCOPED_TRACE(host);
        QTcpServer listener;
        ASSERT_TRUE(listener.listen(QHostAddress(QString::fromLatin1(host))));
        const QUrl base(QStringLiteral("https://%1:%2").arg(QString::fromLatin1(host)).arg(listener.serverPort()));
        const bool online = std::string(host) != "127.0.0.1";  // the first is off, the second refused
        EXPECT_EQ(problemOf([&] { clientOf(base, online).revoke(QUuid::createUuid()); }),
                  ShareServer::Problem(Kind::switchedOff));
        QTcpSocket after;
        after.connectToHost(listener.serverAddress(), listener.serverPort());
        ASSERT_TRUE(after.waitForConnected(60000)) << after.errorString().toStdString();
        ASSERT_TRUE(listener.hasPendingConnections() || listener.waitForNewConnection(60000));
        const std::unique_ptr<QTcpSocket> first(listener.nextPendingConnection());
        ASSERT_TRUE(first);
        EXPECT_EQ(first->peerPort(), after.localPort()) << "the refused call reached the listener first";
    }
    // An injected transport is not asked either while sharing is off.
    int sent = 0;
    const ShareServer off(QUrl(QStringLiteral("https://share.example")), false, [&](const ShareServer::Request&) {
        ++sent;
        return ShareServer::Reply{200, {}};
    });
    EXPECT_EQ(problemOf([&] { off.missing({}); }), ShareServer::Problem(Kind::switchedOff));
    EXPECT_EQ(sent, 0);
}

// A client turned to another server (a link is switched off on the server it
// was on) reaches that address alone, and only while it has a share server's
// form or is this computer.
TEST(ShareGate, AClientAtAnotherServerReachesOnlyAServersAddress) {
    StandIn service;
    const ShareServer configured = clientOf(QUrl(QStringLiteral("https://share.example")));
    for (const char* refused :
         {"http://old.example", "https://old.example:8443", "https://old.example/api", "https://someone@old.example"}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(problemOf([&] { configured.at(QUrl(QString::fromLatin1(refused))).revoke(QUuid::createUuid()); }),
                  ShareServer::Problem(Kind::switchedOff));
    }
    const QUuid link = QUuid::createUuid();
    service.putLinkState(upper(link), "digest");
    configured.at(service.base()).revoke(link);
    ASSERT_EQ(service.requests().size(), 1u);
    EXPECT_EQ(service.requests().front().path, "/api/links/" + upper(link));
}

// With an injected transport the reach rule is not asked, and a failing
// transport is `offline`, or `testServerOff` for this computer in any case.
TEST(ShareTransport, ATransportFailureNamesOnlyWhereTheServerIs) {
    const auto failing = [](const ShareServer::Request&) -> ShareServer::Reply {
        throw std::runtime_error("connection refused by 10.0.0.1:443");
    };
    struct Row {
        const char* base;
        Kind want;
    };
    for (const Row& row : {Row{"https://LOCALHOST:9", Kind::testServerOff}, Row{"http://[::1]:8787", Kind::testServerOff},
                           Row{"https://share.example", Kind::offline}, Row{"https://127.0.0.2", Kind::offline}}) {
        SCOPED_TRACE(row.base);
        const ShareServer client(QUrl(QString::fromLatin1(row.base)), true, failing);
        EXPECT_FALSE(client.realNetwork());
        const auto problem = problemOf([&] { client.revoke(QUuid::createUuid()); });
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->kind(), row.want);
        EXPECT_FALSE(problem->message().contains(u"refused"));
    }
}

TEST(ShareServerValues, AddressesDigestsAndEncodingFailures) {
    EXPECT_EQ(ShareServer::under(QUrl("https://s.example/"), "api/boards/X/activity"),
              ShareServer::under(QUrl("https://s.example"), "api/boards/X/activity"));
    EXPECT_EQ(ShareServer::under(QUrl("https://s.example/v1"), "api/x").toString(), "https://s.example/v1/api/x");
    EXPECT_EQ(ShareServer::under(QUrl("https://s.example"), "api/a?b#c").toString(), "https://s.example/api/a%3Fb%23c");
    EXPECT_EQ(ShareServer::tokenHash(QString()),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(ShareServer::tokenHash(QStringLiteral("é")).size(), 64);

    // A page that cannot be written is refused before anything is sent.
    int sent = 0;
    const ShareServer client(QUrl("https://share.example"), true, [&](const ShareServer::Request&) {
        ++sent;
        return ShareServer::Reply{200, {}};
    });
    ShareSnapshot page = ShareFixtures::fullPage();
    page.width = std::nan("");
    EXPECT_THROW(client.putBoard(page), ShareServer::DataProblem);
    EXPECT_EQ(sent, 0);
}

// Damaged answers to the calls that read one fail with the reader's problem,
// naming where, and never crash.
TEST(ShareReplies, HostileAnswersFailWithTheirProblem) {
    const QUuid board = ShareFixtures::kBoard;
    const auto replying = [](std::string text) {
        return ShareServer(QUrl("https://share.example"), true, [text](const ShareServer::Request&) {
            return ShareServer::Reply{200, QByteArray::fromStdString(text)};
        });
    };
    const auto outcome = [&](auto call) {
        return [&, call](const std::string& text) {
            HostileJson::Outcome o;
            try {
                call(replying(text));
                o.read = true;
            } catch (const ShareServer::DataProblem& p) {
                EXPECT_EQ(p.side(), ShareServer::DataProblem::Side::reply);
                o.failedAt = p.problem().path;
            }
            return o;
        };
    };
    const JsonKit::Json activity = JsonKit::parse(R"({"links":[{"id":"0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9",
        "opens":["2026-03-14T09:26:53Z"],"openings":[{"at":"2026-03-14T09:26:53Z","device":"phone"}],
        "replies":[{"kind":"approved","name":"Ana","note":"Yes","at":"2026-03-14T10:00:00Z"}]}]})").value();
    HostileJson::check(activity, outcome([&](const ShareServer& s) { s.activity(board); }),
                       HostileJson::nullableAt({"links[].openings", "links[].openings[].device"}));
    const JsonKit::Json ticks =
        JsonKit::parse(R"({"ticks":[{"shot":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE","done":true,"at":5,"made":4}]})").value();
    HostileJson::check(ticks, outcome([&](const ShareServer& s) { s.phoneTicks(board); }),
                       HostileJson::nullableAt({"ticks[].made"}));
    HostileJson::check(JsonKit::parse(R"({"missing":["a"]})").value(),
                       outcome([&](const ShareServer& s) { s.missing({}); }), HostileJson::nullableAt({}));

    // The cases the readers must refuse, with where.
    struct Row {
        std::string text, failedAt;
    };
    for (const Row& row : std::vector<Row>{
             {R"({"links":[{"id":"0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9","opens":["2026-03-14T09:26:53.5Z"],"replies":[]}]})",
              "links[0].opens[0]"},
             {R"({"links":[{"id":"0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9","opens":[]}]})", "links[0].replies"},
             {R"({"links":[{"id":"0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9","replies":[]}]})", "links[0].opens"},
         }) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(outcome([&](const ShareServer& s) { s.activity(board); })(row.text).failedAt, row.failedAt);
    }
    // Openings are optional: an answer without them reads with none.
    const auto read = replying(R"({"links":[{"id":"0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9","opens":[],"replies":[]}]})")
                          .activity(board);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_FALSE(read[0].openings);
}

// A link's activity comes to far less than other answers may: one past
// kActivityReplyLimit is refused, over the network (packed small or not) and
// from any transport.
TEST(ShareReplies, AnActivityAnswerPastItsLimitIsRefused) {
    const QUuid board = ShareFixtures::kBoard;
    std::string opens = R"("2026-03-14T09:26:53Z")";
    while (opens.size() <= std::size_t(ShareServer::kActivityReplyLimit)) opens += R"(,"2026-03-14T09:26:53Z")";
    const std::string body = R"({"links":[{"id":"0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9","opens":[)" + opens +
                             R"(],"replies":[]}]})";
    StandIn service;
    for (const char* type : {"application/json", "application/octet-stream"}) {
        SCOPED_TRACE(type);
        service.script("GET", "/api/boards/" + upper(board) + "/activity", Scripted{200, body, {}, type}, 1);
        EXPECT_EQ(problemOf([&] { clientOf(service.base()).activity(board); }), ShareServer::Problem(Kind::unexpected, 200));
    }
    const ShareServer injected(QUrl("https://share.example"), true, [&](const ShareServer::Request&) {
        return ShareServer::Reply{200, QByteArray::fromStdString(body)};
    });
    EXPECT_EQ(problemOf([&] { injected.activity(board); }), ShareServer::Problem(Kind::unexpected, 200));
}

// Damaged answers, each with the problem it gives; the big ones are there for
// the reading's cost (100,000 objects in one array, as an answer read and as
// the body of an error being classified), well under a second each.
TEST(ShareReplies, DamagedAnswersFailWithTheirExactProblem) {
    const auto answering = [](int status, std::string text) {
        return ShareServer(QUrl("https://share.example"), true, [status, text](const ShareServer::Request&) {
            return ShareServer::Reply{status, QByteArray::fromStdString(text)};
        });
    };
    std::string objects;
    for (int i = 0; i < 100000; ++i) objects += i ? ",{}" : "{}";
    const std::string link = R"({"id":"0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9","opens":[],"replies":[]})";
    struct Row {
        const char* name;
        std::string text;
        std::string problem;
    };
    const std::vector<Row> rows{
        {"truncated", R"({"links":[)" + link.substr(0, 30), "not valid JSON"},
        {"wrong type at a key", R"({"links":[)" + link + R"(,{"id":"0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9","opens":{},"replies":[]}]})",
         "links[1].opens: expected an array, found an object"},
        {"depth past the limit", R"({"links":[],"more":)" + std::string(300, '[') + std::string(300, ']') + "}",
         "nested deeper than 256 levels"},
        {"100,000 objects in one array", R"({"links":[)" + objects + "]}", "links[0].id: missing"},
        {"invalid UTF-8", "{\"links\":[],\"note\":\"\xE2\x82\"}", "not valid JSON"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            answering(200, row.text).activity(ShareFixtures::kBoard);
            ADD_FAILURE() << "read";
        } catch (const ShareServer::DataProblem& p) {
            EXPECT_EQ(p.side(), ShareServer::DataProblem::Side::reply);
            EXPECT_EQ(p.problem().text().toStdString(), row.problem);
        }
    }
    // An error's body is only looked at for its code: a big one is still read through.
    EXPECT_EQ(problemOf([&] { answering(500, "[" + objects + "]").revoke(QUuid()); }),
              ShareServer::Problem(Kind::unexpected, 500));
    EXPECT_EQ(problemOf([&] { answering(413, R"({"pad":[)" + objects + R"(],"error":"StorageFull"})").revoke(QUuid()); }),
              ShareServer::Problem(Kind::storageFull));
}

// A server that keeps the line busy with a byte now and then is cut off at
// the call's deadline, as being out of reach, also on this computer; the
// deadline comes from the settings.
TEST(ShareTransport, ATricklingAnswerEndsAtTheCallsDeadline) {
    StandIn service;
    const QUuid board = ShareFixtures::kBoard;
    service.script("GET", "/api/boards/" + upper(board) + "/activity",
                   Scripted{200, R"({"links":[]})" + std::string(200, ' '), {}, "application/json", 100}, 1);
    ShareServer::Network network;
    network.authorities = shareStandIn::authority();
    network.mayReach = [](const QUrl&) { return true; };
    network.deadlineMs = 1000;
    const ShareServer client(service.base(), true, network);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(problemOf([&] { client.activity(board); }), ShareServer::Problem(Kind::offline));
    EXPECT_GE(clock.elapsed(), 1000);
    EXPECT_LT(clock.elapsed(), 15000);  // the answer alone would take 20 s

    // Well within the deadline the same answer reads.
    service.script("GET", "/api/boards/" + upper(board) + "/activity",
                   Scripted{200, R"({"links":[]})", {}, "application/json", 1}, 1);
    EXPECT_TRUE(client.activity(board).empty());

    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    EXPECT_EQ(WendleSync::callDeadlineMs(settings), ShareServer::kCallDeadlineMs);
    for (const char* bad : {"0", "-5", "1.5", "soon", "86401"}) {
        settings.setValue(WendleSync::kCallDeadlineKey, QString::fromLatin1(bad));
        EXPECT_EQ(WendleSync::callDeadlineMs(settings), ShareServer::kCallDeadlineMs) << bad;
    }
    settings.setValue(WendleSync::kCallDeadlineKey, 30);
    EXPECT_EQ(WendleSync::shareServer(settings).deadlineMs(), 30000);
}

// The deadline gives way to a big answer as the body's bound does to a big
// upload: a piece of a moved board on a slow line (24 MB at 8 MB/s, twice the
// deadline) is read whole, as four pieces sharing a line of a megabit or two
// are, which take minutes each.
TEST(ShareTransport, ABigAnswerOnASlowLineIsNotCutOff) {
    const HandoffLock lock(QStringLiteral("the key of both test computers"));
    const QByteArray plain(24'000'000, 'p');
    const QByteArray box = lock.seal(plain);
    SlowAnswer line(box, 8e6);
    ShareServer::Network network;
    network.mayReach = [](const QUrl&) { return true; };
    network.deadlineMs = 1500;
    const ShareServer client(line.base(), true, network);
    QElapsedTimer clock;
    clock.start();
    QByteArray got;
    EXPECT_EQ(problemOf([&] { got = client.handoffPart(HandoffLock::hash(box), lock); }), std::nullopt);
    EXPECT_TRUE(got == plain) << "the piece arrived whole";
    EXPECT_GT(clock.elapsed(), 1500);
}

// The deadline is the answer's: a big upload on a slow line goes on for as
// long as it takes (48 MB at 16 MB/s, twice the deadline), and the answer to
// an upload that trickles in is still cut off at it.
TEST(ShareTransport, ABigUploadOnASlowLineIsNotCutOffButItsAnswerIs) {
    ShareServer::Network network;
    network.mayReach = [](const QUrl&) { return true; };
    network.deadlineMs = 1500;
    const QByteArray video(48'000'000, 'v');
    const WebFingerprint hash = WebFingerprint::of(video);
    {
        SlowLine line(16e6);
        const ShareServer client(line.base(), true, network);
        EXPECT_EQ(problemOf([&] { client.upload(video, hash, QStringLiteral("video/mp4")); }), std::nullopt);
        EXPECT_EQ(line.bodyRead(), video.size());
        EXPECT_GT(line.readSeconds(), 1.5);
    }

    StandIn service;
    service.script("PUT", "/api/media/" + hash.text().toStdString(),
                   Scripted{200, "{}" + std::string(200, ' '), {}, "application/json", 100}, 1);
    network.authorities = shareStandIn::authority();
    const ShareServer client(service.base(), true, network);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(problemOf([&] { client.upload(QByteArray("small"), hash, QStringLiteral("video/mp4")); }),
              ShareServer::Problem(Kind::offline));
    EXPECT_LT(clock.elapsed(), 15000);  // the answer alone would take 20 s
}
