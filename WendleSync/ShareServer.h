#pragma once
#include "Common/Date.h"
#include "Common/JsonKit.h"
#include "WendleCore/Share/ShareSnapshot.h"
#include "WendleCore/Share/ShareState.h"
#include "WendleCore/Share/ShootDay.h"
#include "WendleCore/Share/WebFingerprint.h"
#include "WendleSync/HandoffListing.h"
#include "WendleSync/StopFlag.h"

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <atomic>
#include <exception>
#include <memory>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace wendle {

class HandoffLock;

// The client of the share service: the one place where the planning area talks
// to it. Every call goes through `request`, which refuses to send while sharing
// is off or the address may not be reached, never follows a redirect and turns
// every answer into bytes or one `ShareServer::Problem`.
//
// Calls block until the service answers: run them on a worker thread, never on
// the GUI thread. A value is immutable and may be copied to any thread; several
// calls may run at once.
//
// Link tokens never leave this computer: the service only ever gets their
// SHA-256 (`tokenHash`), and only the addresses handed to the user hold them.
class ShareServer {
public:
    // How long one call's answer may take at most unless the settings say otherwise.
    static constexpr int kCallDeadlineMs = 3 * 60 * 1000;

    // One request as the transport sends it.
    struct Request {
        QByteArray method;                       // "GET", "POST", "PUT", "DELETE"
        QUrl url;
        std::optional<QByteArray> body;          // never on GET or DELETE
        std::optional<QByteArray> contentType;   // the only header the client sets
        int idleTimeoutMs = 60000;
        // The answer, from the request's last byte sent to the answer's last
        // byte: a server that keeps the line busy with a byte now and then is
        // cut off here. An answer whose announced length takes longer at
        // `slowestSendRate` (a piece of a moved board on a slow line) is
        // given that long instead.
        int deadlineMs = kCallDeadlineMs;
        // The request's body, from the request's start to its last byte sent
        // (or the answer's first): the time the body takes at this many bytes
        // a second, plus the idle time-out. A peer that takes a byte now and
        // then is cut off there, however long the body; a slow but real line
        // takes what it takes.
        qint64 slowestSendRate = kSlowestSendRate;
        // The most of the answer the transport reads: a bigger 2xx answer is
        // cut off (`tooLarge`). An error's body is read only for its code, at
        // most kErrorReplyLimit of it.
        qint64 replyLimit = kReplyLimit;
        // Set by the caller to give the call up: the transport looks every
        // kStopPollMs, aborts the exchange and throws `Stopped`.
        std::shared_ptr<const std::atomic<bool>> stop;
        // Asks for the SHA-256 of the answer's bytes, summed as they arrive.
        bool sha256 = false;
        // With sha256, may be given a 2xx answer's bytes so far each time
        // more of them have arrived and been summed (the bytes and how many);
        // it may change them in place. A transport need not call it.
        std::function<void(char* bytes, qsizetype length)> arriving;
        // With sha256, memory the answer may arrive in instead of new bytes,
        // so that a piece fetched after another reuses the other's: the
        // transport may take it (leaving it empty); nothing it held is ever
        // part of the answer. A transport need not take it.
        QByteArray* room = nullptr;
    };
    static constexpr int kStopPollMs = 50;
    static constexpr qint64 kSlowestSendRate = 16 * 1024;
    // A stop bit callers share between the calls they may give up together.
    using StopBit = std::shared_ptr<std::atomic<bool>>;
    // The answer: the HTTP status (0 when the answer was not HTTP) and its bytes.
    // `tooLarge`: the transport stopped reading an answer bigger than any the
    // service sends (`kReplyLimit`, an error's `kErrorReplyLimit`); its bytes
    // are not kept, its status is. `sha256`: when the request asked for it,
    // the bytes' SHA-256 (64 lower-case hexadecimal digits) if the transport
    // summed them as they came; empty otherwise.
    struct Reply {
        int status = 0;
        QByteArray bytes;
        bool tooLarge = false;
        QString sha256;
    };
    static constexpr qint64 kReplyLimit = 32 * 1024 * 1024;
    static constexpr qint64 kErrorReplyLimit = 1024 * 1024;
    // The most of an answer of this status read under `replyLimit`.
    static qint64 mostRead(int status, qint64 replyLimit);

    // Sends one request and answers the reply, or throws when no answer came:
    // `TimedOut` when the call's deadline or its body's bound passed,
    // anything else for no connection, an idle time-out or a TLS failure.
    using Transport = std::function<Reply(const Request&)>;
    struct TimedOut : std::exception {
        const char* what() const noexcept override { return "the call's deadline passed"; }
    };
    // The caller's stop flag was set: the call was given up (or never sent).
    struct Stopped : std::exception {
        const char* what() const noexcept override { return "the call was given up"; }
    };
    // Whether an address may be reached (the configuration's `mayReach`).
    using ReachRule = std::function<bool(const QUrl&)>;

    // The failures the user reads. Equal when the kinds, and for `unexpected`
    // the statuses, are equal.
    class Problem : public std::exception {
    public:
        enum class Kind { unexpected, switchedOff, offline, testServerOff, notOnServer, tooManyBoards, storageFull,
                          tooBig, busy };
        explicit Problem(Kind kind, int status = 0) : kind_(kind), status_(kind == Kind::unexpected ? status : 0) {}
        Kind kind() const { return kind_; }
        int status() const { return status_; }
        QString message() const;
        const char* what() const noexcept override { return "share service problem"; }
        bool operator==(const Problem& other) const { return kind_ == other.kind_ && status_ == other.status_; }

    private:
        Kind kind_;
        int status_;
    };

    // A body that could not be written, or a 2xx answer that is not what the
    // call expects (not JSON, a required key missing, a wrong type, a date in
    // another form). Nothing of a partly read answer is kept.
    class DataProblem : public std::exception {
    public:
        enum class Side { request, reply };
        DataProblem(Side side, JsonKit::Problem problem) : side_(side), problem_(std::move(problem)) {}
        Side side() const { return side_; }
        const JsonKit::Problem& problem() const { return problem_; }
        QString message() const;
        const char* what() const noexcept override { return "share service data problem"; }

    private:
        Side side_;
        JsonKit::Problem problem_;
    };

    // The network: TLS checked against `authorities` (the system's store when
    // empty) and the host name; redirects, cookies and caches never used.
    struct Network {
        QList<QSslCertificate> authorities;
        ReachRule mayReach;  // none: the configuration's rule with the user's settings
        std::optional<int> deadlineMs;  // none: kCallDeadlineMs
    };

    // On the network (`realNetwork`): every call first asks the reach rule.
    ShareServer(QUrl base, bool online, Network network = {});
    // On an injected transport: the reach rule is not asked.
    ShareServer(QUrl base, bool online, Transport send);

    // The transport over the network, trusting `authorities` (the system's store
    // when empty).
    static Transport networkTransport(QList<QSslCertificate> authorities = {});

    const QUrl& base() const { return base_; }
    bool online() const { return online_; }
    bool realNetwork() const { return realNetwork_; }
    int deadlineMs() const { return deadlineMs_; }
    const std::optional<QUrl>& linkBase() const { return linkBase_; }
    void setLinkBase(std::optional<QUrl> linkBase) { linkBase_ = std::move(linkBase); }

    // This client talking to the share server at `base` instead: a link
    // switched off there is deleted there once the settings name another.
    // Over the network it reaches `base` alone, and only while that is this
    // computer or has a share server's form (WendleSync::serverAddress).
    ShareServer at(const QUrl& base) const;

    bool isThisComputer() const;
    bool isTestServer() const { return false; }

    // SHA-256 of the token's UTF-8 bytes, 64 lower-case hexadecimal digits.
    static QString tokenHash(const QString& token);

    // The base with `path` below it (one slash between; the path's own slashes
    // separate segments; characters a path may not hold percent-encoded).
    static QUrl under(const QUrl& base, const QString& path);

    // The bytes of a 2xx answer; otherwise throws `Problem`. GET and DELETE
    // never carry a body.
    QByteArray request(const QByteArray& method, const QString& path, std::optional<QByteArray> body = std::nullopt,
                       std::optional<QByteArray> contentType = std::nullopt,
                       std::shared_ptr<const std::atomic<bool>> stop = nullptr) const;

    // What the service knows of one client link.
    struct LinkActivity {
        QUuid id;
        std::vector<Date> opens;
        std::optional<std::vector<ShareOpening>> openings;
        std::vector<ShareReply> replies;

        bool operator==(const LinkActivity&) const = default;
        JsonKit::Json toJson() const;  // dates as internet text
        static LinkActivity fromJson(const JsonKit::Json& j);
    };

    // ---- the service's calls (each throws Problem or DataProblem) ----
    std::vector<QString> missing(const std::vector<QString>& hashes) const;
    // `stop`: once set, the upload is given up and throws `Stopped`.
    void upload(const QByteArray& bytes, const WebFingerprint& hash, const QString& type,
                std::shared_ptr<const std::atomic<bool>> stop = nullptr) const;
    void putBoard(const ShareSnapshot& snapshot) const;
    void putLink(const ShareLink& link, const QUuid& board, const ShareOptions& options) const;
    // `stop`: once set, the call is given up (Stopped).
    void revoke(const QUuid& link, std::shared_ptr<const std::atomic<bool>> stop = nullptr) const;
    // An answer past kActivityReplyLimit is refused (`unexpected`): a link's
    // opens and replies come to far less.
    std::vector<LinkActivity> activity(const QUuid& board) const;
    static constexpr qint64 kActivityReplyLimit = 4 * 1024 * 1024;
    void putShootDay(const ShootDaySnapshot& snapshot, const PhoneLink& link) const;
    std::vector<PhoneTick> phoneTicks(const QUuid& board) const;
    void pushTicks(const QUuid& board, const std::vector<PhoneTick>& ticks) const;
    void revokeShootDay(const QUuid& board, std::shared_ptr<const std::atomic<bool>> stop = nullptr) const;

    // ---- moving boards to the user's other computer (HandoffCalls.cpp) ----
    // Pieces are named by the SHA-256 of their sealed bytes; the package and
    // the title travel as base64 of sealed boxes. The piece calls try again
    // after `busy` and 5xx answers, waiting 1, 2, 4 and 8 seconds.
    static constexpr std::size_t kMissingBatch = 2000;
    // The listing and the missing names come to far less: a batch's missing
    // names under 150 KB, a listing of hundreds of moves with the longest
    // titles a few MB at most. An answer past it is refused (`unexpected`).
    static constexpr qint64 kHandoffReplyLimit = 4 * 1024 * 1024;
    // The wait before a piece call's next try; it throws to end the call instead.
    using Pause = std::function<void(int seconds)>;
    // A wait that `stop` ends at once with StopFlag::Stopped (none: a plain wait).
    static Pause waitUnless(std::shared_ptr<const StopFlag> stop);
    void setPause(Pause pause) { pause_ = std::move(pause); }
    // The names the service lacks, asked in batches of kMissingBatch.
    std::vector<QString> handoffMissing(const std::vector<QString>& names) const;
    // `stop`: once set, the upload and its retries are given up (Stopped).
    void putHandoffPart(const QByteArray& box, const QString& name,
                        std::shared_ptr<const std::atomic<bool>> stop = nullptr) const;
    // The piece's plain bytes: checked against its name (`unexpected` 0 when
    // they differ), then opened with `lock` (HandoffLock::Problem when its
    // seal does not open), in its own bytes as they arrive where the
    // transport allows.
    QByteArray handoffPart(const QString& name, const HandoffLock& lock) const;
    // The same, arriving in `room`'s memory where the transport allows, and
    // given as the whole box opened in its own bytes: its plain bytes are
    // HandoffOpening::plainIn(box). Nothing `room` held is kept: a short
    // piece is never followed by what a longer one left there. `stop`: once
    // set, the fetch is given up (Stopped), even while its answer comes.
    QByteArray handoffPartInto(const QString& name, const HandoffLock& lock, QByteArray room,
                               std::shared_ptr<const std::atomic<bool>> stop = nullptr) const;
    void putHandoff(const QUuid& board, const QString& from, const QString& label, const QString& box,
                    const std::vector<QString>& parts, qint64 bytes) const;
    // Every listing; one that does not read fails the call.
    std::vector<HandoffListing> handoffs() const;
    // The base64 package box. `stop`: once set, the call is given up (Stopped).
    QString handoffBox(const QUuid& board, std::shared_ptr<const std::atomic<bool>> stop = nullptr) const;
    void deleteHandoff(const QUuid& board) const;

    // The addresses handed to clients and phones; nothing is sent.
    QUrl address(const ShareLink& link) const;
    QUrl address(const PhoneLink& link) const;

    // Classifies a finished answer (the reply table) by its status first: an
    // error too large to read has no code. The bytes of a 2xx answer; one too
    // large is `unexpected`.
    static QByteArray classify(const Reply& reply);

private:
    // The request sent and its answer as the transport gave it, `tooLarge`
    // past `replyLimit` whichever transport read it; throws when sharing is
    // off or no answer came (as `request`).
    Reply exchange(const QByteArray& method, const QString& path, std::optional<QByteArray> body,
                   std::optional<QByteArray> contentType, std::shared_ptr<const std::atomic<bool>> stop,
                   bool sha256, std::function<void(char*, qsizetype)> arriving = {},
                   QByteArray* room = nullptr, qint64 replyLimit = kReplyLimit) const;

    QUrl base_;
    bool online_ = false;
    Transport send_;
    std::optional<QUrl> linkBase_;
    bool realNetwork_ = false;
    ReachRule mayReach_;
    int deadlineMs_ = kCallDeadlineMs;
    Pause pause_;
};

}  // namespace wendle
