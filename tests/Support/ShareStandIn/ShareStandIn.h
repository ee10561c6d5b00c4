#pragma once
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// A loopback HTTPS stand-in for the share service, for tests: it records every
// request that reaches a handler, answers the service's routes from a small
// in-memory state (or from a script, checked first), and checks uploads against
// the hash they are put under. Its certificates come from the share_tls test
// fixture (tests/fixtures/share-tls-setup.sh).
namespace shareStandIn {

struct Recorded {
    std::string method;
    std::string path;  // as sent, still percent-encoded
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    std::optional<std::string> header(const std::string& name) const;  // case ignored
};

struct Scripted {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  // e.g. Location
    std::string type = "application/json";  // JSON may go out compressed, other types never
    // Above 0: the headers at once, then the body one byte at a time with
    // this many milliseconds before each.
    int trickleMs = 0;
};

// An answer of this status and JSON body.
Scripted replyWith(int status, std::string body);

// The folder of the fixture's files, and its authority.
QString tlsDir();
QList<QSslCertificate> authority();

class StandIn {
public:
    // `certificate`: "server" (127.0.0.1 and localhost, by the authority),
    // "wrongname" (another name, by the authority) or "self" (signed by nobody).
    explicit StandIn(const std::string& certificate = "server");
    ~StandIn();
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    int port() const { return port_; }
    QUrl base() const;  // https://127.0.0.1:<port>

    std::vector<Recorded> requests() const;
    void forget();

    // The next `times` requests for method and exact path (all of them when
    // times < 0) get this answer instead of the service's.
    void script(const std::string& method, const std::string& path, Scripted reply, int times = -1);

    // The next `times` requests for method and exact path are served (the
    // service's state changes as it would) but their answers are lost: the
    // connection is cut after the answer's headers.
    void loseAnswer(const std::string& method, const std::string& path, int times = 1);

    // Requests for `method` whose path begins with `prefix` wait in their
    // handler (recorded already, scripted ones excepted) until release(); what
    // the client gives up meanwhile it gives up for good. mostHeld: the most
    // waiting at once. `exactly`: only the path `prefix` itself.
    void hold(const std::string& method, const std::string& prefix, bool exactly = false);
    void release();
    int held() const;
    // Requests for method and exact path wait in their handler until another
    // request is held (or the hold is let go), then are served: an answer that
    // comes only once the request after it is under way.
    void answerOnceHeld(const std::string& method, const std::string& path);
    int mostHeld() const;

    // The service's state.
    std::optional<std::string> linkTokenHash(const std::string& id) const;
    std::optional<std::string> shootDayTokenHash(const std::string& board) const;
    std::optional<std::string> shootDayBody(const std::string& board) const;
    bool hasMedia(const std::string& hash) const;
    void putLinkState(const std::string& id, const std::string& tokenHash);
    void putShootDayState(const std::string& board, const std::string& tokenHash);
    // A tick made on a phone (shot in upper case), stamped like every tick the
    // service takes; its `at`. The ticks the service holds for the day, in order.
    std::int64_t addPhoneTick(const std::string& board, const std::string& shot, bool done,
                              std::optional<std::int64_t> made);
    std::vector<nlohmann::json> phoneTicks(const std::string& board) const;
    // The day forgotten, as the service does after 90 days unused.
    void dropShootDay(const std::string& board);
    // Sealed pieces of moved boards, by name; a put bypasses the hash check.
    bool hasHandoffPiece(const std::string& name) const;
    void putHandoffPiece(const std::string& name, const std::string& bytes);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

}  // namespace shareStandIn
