/*
 * Runs an HTTPS server on a free local port and answers requests as a small share service whose
 * whole state lives in memory. Requests reach Impl::handle, which records them, tries the scripted
 * replies first, may then hold the request, and otherwise lets serve answer from the stored state.
 * An answer can still be cut after serve has done its work. The StandIn methods called by a test
 * script, hold or inspect that same state, and one mutex guards it on both sides. Replies and
 * holds have to be set before the request they are meant for arrives.
 */
#include "ShareStandIn.h"
#include "ShareStandInHandoffs.h"

#include <algorithm>
#include <QFile>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <regex>
#include <stdexcept>
#include <thread>

#ifndef VESKAR_SHARE_TLS
#error "VESKAR_SHARE_TLS must name the folder of the test certificates"
#endif

namespace shareStandIn {

// Names are compared without regard to case, as HTTP requires. A header sent twice gives its first
// value.
std::optional<std::string> Recorded::header(const std::string& name) const {
    for (const auto& [k, v] : headers)
        if (QString::fromStdString(k).compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0) return v;
    return std::nullopt;
}

QString tlsDir() { return QStringLiteral(VESKAR_SHARE_TLS); }

// An unreadable ca.pem gives an empty list rather than a failure here.
QList<QSslCertificate> authority() {
    QFile f(tlsDir() + QStringLiteral("/ca.pem"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QSslCertificate::fromData(f.readAll(), QSsl::Pem);
}

// Room made ahead for a body at most this big (the pieces of moved boards are 8 MiB).
constexpr std::uint64_t kLargestReservedBody = 64ULL << 20;

// The path is compared whole with the decoded request path, without a query. In `rules`, a `times`
// of 0 or less never runs out, while in `losing` it still cuts one answer.
struct Rule {
    std::string method, path;
    Scripted reply;
    int times;
};

// Everything below the mutex is read and written only with it held, apart from the server and its
// thread above it.
struct StandIn::Impl {
    std::unique_ptr<httplib::SSLServer> server;
    std::thread thread;
    mutable std::mutex mutex;
    std::vector<Recorded> requests;
    std::vector<Rule> rules;
    std::vector<Rule> losing;  // served, then the answer cut (`reply` unused)
    std::map<std::string, std::string> links;     // id -> token hash
    std::map<std::string, std::string> shootDays;  // board -> token hash
    // Deleting a day takes away its digest but leaves this body and the day's ticks, so both can
    // still be read by a test afterwards.
    std::map<std::string, std::string> shootDayBodies;
    // The ticks of each shoot day, stamped with a growing `at` as they come.
    std::map<std::string, std::vector<nlohmann::json>> dayTicks;
    // One counter serves all boards, so no two ticks share a stamp: the first gets 1773480000001,
    // the next 1773480000002, whichever boards they belong to.
    std::int64_t lastStamp = 1773480000000;
    void keepTick(const std::string& board, nlohmann::json tick) {
        // Overwrites an `at` that came with the tick, so the order of stamps is the order of
        // arrival.
        tick["at"] = ++lastStamp;
        dayTicks[board].push_back(std::move(tick));
    }
    // Only the hashes of uploaded media are kept, not their bytes.
    std::set<std::string> media;
    HandoffRoutes handoffs;
    std::optional<std::pair<std::string, std::string>> holding;  // method, path prefix
    bool holdingExactly = false;  // the path itself, not those below it
    // Grows with each release. A held request remembers the count it saw and goes on once it
    // differs, so it need not look at `holding`, which a new hold may have set again.
    int releases = 0;
    std::condition_variable released;
    int held = 0;
    // The highest `held` has been since construction. Neither a release nor forget lowers it.
    int mostHeld = 0;
    // Stays set after its request has been answered. It makes a request wait only while a hold is
    // in force and nothing is held yet.
    std::optional<std::pair<std::string, std::string>> answeringOnceHeld;  // method, exact path

    // The request is recorded, its body copied and an upload's sum taken
    // before the lock: big uploads arriving together are checked side by side.
    void handle(const httplib::Request& req, std::string bytes, httplib::Response& res) {
        // The target keeps the query and the escapes as sent, which the decoded path lacks. The
        // bytes are copied here because they are moved into the body below.
        Recorded r{req.method, req.target.empty() ? req.path : req.target, {}, bytes};
        for (const auto& [k, v] : req.headers) r.headers.emplace_back(k, v);
        Body body{std::move(bytes), {}};
        if (req.method == "PUT") body.sha256 = sha256HexOf(body.bytes);
        std::unique_lock lock(mutex);
        requests.push_back(std::move(r));

        const std::string path = req.path;  // decoded
        // The first matching rule in the order of scripting wins, so rules for one path queue up.
        // With a 503 for one time and then a 200 with `times` 0, the first request gets 503 and
        // every later one 200. A scripted reply leaves the service's state untouched and is
        // neither held nor cut.
        for (auto it = rules.begin(); it != rules.end(); ++it) {
            if (it->method != req.method || it->path != path) continue;
            res.status = it->reply.status;
            for (const auto& [k, v] : it->reply.headers) res.set_header(k, v);
            if (it->reply.trickleMs > 0) trickle(res, it->reply);
            else res.set_content(it->reply.body, it->reply.type);
            // Erasing ends the life of `it` and its reply, so the loop must be left at once. The
            // response has its own copies by now.
            if (it->times > 0 && --it->times == 0) rules.erase(it);
            return;
        }
        // Answered only once another request is held (or the hold is let go).
        if (answeringOnceHeld && answeringOnceHeld->first == req.method && answeringOnceHeld->second == path)
            released.wait(lock, [&] { return held > 0 || !holding; });
        // A scripted answer goes at once; the service's own waits while held.
        if (holding && holding->first == req.method &&
            (holdingExactly ? req.path == holding->second : req.path.rfind(holding->second, 0) == 0)) {
            // Wakes a request waiting in answerOnceHeld too, which shares this condition variable.
            mostHeld = std::max(mostHeld, ++held);
            released.notify_all();
            // Each release lets go of those held before it, even when a new hold follows at once.
            const int round = releases;
            released.wait(lock, [&] { return releases != round; });
            --held;
        }
        // Runs with the lock held, so requests change the state one at a time.
        serve(req, path, body, res);
        for (auto it = losing.begin(); it != losing.end(); ++it) {
            if (it->method != req.method || it->path != path) continue;
            // The headers announce a body that never comes.
            const std::size_t length = res.body.size() + 1;
            // The service has already acted, so a link put here is stored although the client
            // never learns of it. The length is taken before the body is cleared, and the added 1
            // keeps it above zero even for an empty body.
            res.body.clear();
            res.set_content_provider(length, "application/json",
                                     [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            if (--it->times <= 0) losing.erase(it);
            return;
        }
    }

    // Ends when the body is out or the client has gone.
    static void trickle(httplib::Response& res, const Scripted& reply) {
        // The provider runs after handle has returned and without the lock, so it holds its own
        // copy of the body; the rule may be gone by then. Each call sends one byte after a pause:
        // 10 bytes at 50 ms take about half a second.
        res.set_chunked_content_provider(reply.type, [body = reply.body, ms = reply.trickleMs](std::size_t offset,
                                                                                                httplib::DataSink& sink) {
            if (offset >= body.size()) {
                sink.done();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            return sink.write(body.data() + offset, 1);
        });
    }

    void answer(httplib::Response& res, int status, const nlohmann::json& body = nlohmann::json::object()) {
        res.status = status;
        res.set_content(body.dump(), "application/json");
    }

    // The patterns must match the whole path, so the board pattern does not take a path ending in
    // /activity. Ids are matched in capitals only, and a lower-case one falls through to 404.
    void serve(const httplib::Request& req, const std::string& path, Body& body, httplib::Response& res) {
        static const std::regex mediaPut("/api/media/([0-9a-f]{64})");
        static const std::regex board("/api/boards/([0-9A-F-]{36})");
        static const std::regex activity("/api/boards/([0-9A-F-]{36})/activity");
        static const std::regex link("/api/links/([0-9A-F-]{36})");
        static const std::regex day("/api/shootdays/([0-9A-F-]{36})");
        static const std::regex ticks("/api/shootdays/([0-9A-F-]{36})/ticks");
        std::smatch m;
        const auto& method = req.method;
        if (handoffs.serve(method, path, body, res)) return;
        if (method == "POST" && path == "/api/media/missing") {
            // With exceptions turned off, text that is not JSON gives a discarded value, which is
            // no object and so ends in 400. The other routes that parse a body rely on the same.
            const auto j = nlohmann::json::parse(body.bytes, nullptr, false);
            if (!j.is_object() || !j.contains("hashes") || !j["hashes"].is_array()) return answer(res, 400);
            // Entries come back in the order asked, repeats included, and one that is not a string
            // counts as missing. With only A stored, [A, B, B, 5] gives [B, B, 5].
            nlohmann::json missing = nlohmann::json::array();
            for (const auto& h : j["hashes"])
                if (!h.is_string() || !media.count(h.get<std::string>())) missing.push_back(h);
            return answer(res, 200, {{"missing", missing}});
        }
        if (method == "PUT" && std::regex_match(path, m, mediaPut)) {
            // The name in the path is the lower-case SHA-256 of the body. On a mismatch nothing is
            // stored, so the hash stays missing.
            if (body.sha256 != m[1].str()) return answer(res, 400, {{"error", "HashMismatch"}});
            media.insert(m[1].str());
            return answer(res, 200);
        }
        if (method == "PUT" && std::regex_match(path, m, board)) return answer(res, 200);
        if (method == "GET" && std::regex_match(path, m, activity))
            return answer(res, 200, {{"links", nlohmann::json::array()}});
        if (method == "PUT" && std::regex_match(path, m, link)) {
            const auto j = nlohmann::json::parse(body.bytes, nullptr, false);
            if (!j.is_object() || !j.contains("tokenHash") || !j["tokenHash"].is_string()) return answer(res, 400);
            links[m[1].str()] = j["tokenHash"].get<std::string>();
            return answer(res, 200);
        }
        // erase gives the number removed, so deleting the same link twice answers 200 and then
        // 404.
        if (method == "DELETE" && std::regex_match(path, m, link))
            return answer(res, links.erase(m[1].str()) ? 200 : 404);
        if (method == "PUT" && std::regex_match(path, m, day)) {
            // Each put replaces the day's token digest: only the newest phone
            // link opens it.
            const auto j = nlohmann::json::parse(body.bytes, nullptr, false);
            if (!j.is_object() || !j.contains("tokenHash") || !j["tokenHash"].is_string()) return answer(res, 400);
            shootDays[m[1].str()] = j["tokenHash"].get<std::string>();
            shootDayBodies[m[1].str()] = body.bytes;
            return answer(res, 200);
        }
        if (method == "DELETE" && std::regex_match(path, m, day))
            return answer(res, shootDays.erase(m[1].str()) ? 200 : 404);
        if (method == "GET" && std::regex_match(path, m, ticks)) {
            // Ticks are reachable only while the day has a digest. Those from before a deletion
            // show again once the day is put anew.
            if (!shootDays.count(m[1].str())) return answer(res, 404);
            nlohmann::json list = nlohmann::json::array();
            for (const nlohmann::json& t : dayTicks[m[1].str()]) list.push_back(t);
            return answer(res, 200, {{"ticks", std::move(list)}});
        }
        if (method == "POST" && std::regex_match(path, m, ticks)) {
            if (!shootDays.count(m[1].str())) return answer(res, 404);
            const auto j = nlohmann::json::parse(body.bytes, nullptr, false);
            if (!j.is_object() || !j.contains("ticks") || !j["ticks"].is_array()) return answer(res, 400);
            // Ticks of one post are stamped in their order in the array.
            for (const nlohmann::json& t : j["ticks"]) keepTick(m[1].str(), t);
            return answer(res, 200);
        }
        answer(res, 404);
    }
};

// Takes the certificate's file name without its extension; the .pem and .key files of that name
// must both lie in the test folder. Throws if they do not load or no port can be bound.
StandIn::StandIn(const std::string& certificate) : impl_(std::make_unique<Impl>()) {
    const std::string dir = tlsDir().toStdString();
    impl_->server = std::make_unique<httplib::SSLServer>((dir + "/" + certificate + ".pem").c_str(),
                                                         (dir + "/" + certificate + ".key").c_str());
    if (!impl_->server->is_valid()) throw std::runtime_error("the stand-in's certificate could not be loaded");
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { impl_->handle(req, req.body, res); };
    // An upload's body is taken into room made once for its announced length,
    // not grown step by step from nothing as the server library does.
    auto receiving = [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read) {
        std::string body;
        // Without the header the text is empty and the number 0, so nothing is reserved and the
        // body grows as it arrives.
        const std::uint64_t announced = std::strtoull(req.get_header_value("Content-Length").c_str(), nullptr, 10);
        // The cap limits only the room made ahead: an announced 8 MiB is reserved in full, 1 GiB
        // only up to 64 MiB, and append grows the rest.
        body.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(announced, kLargestReservedBody)));
        const bool whole = read([&](const char* data, std::size_t length) {
            body.append(data, length);
            return true;
        });
        // A body cut short reaches no handler and is not recorded, as before.
        if (!whole) {
            res.status = 400;
            return;
        }
        impl_->handle(req, std::move(body), res);
    };
    // One pattern for all paths leaves the routing to serve, so unknown paths are recorded and can
    // be scripted as well.
    impl_->server->Get(".*", handler);
    impl_->server->Put(".*", receiving);
    impl_->server->Post(".*", receiving);
    impl_->server->Delete(".*", handler);
    // Binding happens before the thread starts, so the port is known when the constructor returns
    // and base can use it.
    port_ = impl_->server->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the stand-in could not bind a port");
    impl_->thread = std::thread([this] { impl_->server->listen_after_bind(); });
    // Waits up to about a second (500 times 2 ms) for the server thread to start listening.
    for (int i = 0; i < 500 && !impl_->server->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

// The release must come first: a request still held would keep its server thread waiting, and the
// join would not end.
StandIn::~StandIn() {
    release();
    impl_->server->stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

Scripted replyWith(int status, std::string body) {
    Scripted reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

QUrl StandIn::base() const { return QUrl(QStringLiteral("https://127.0.0.1:%1").arg(port_)); }

// Gives a copy, so it stays as it is while more requests arrive. Requests still held are in it,
// since recording comes before holding.
std::vector<Recorded> StandIn::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

// Clears the record only; rules, holds and stored state stay.
void StandIn::forget() {
    std::lock_guard lock(impl_->mutex);
    impl_->requests.clear();
}

void StandIn::script(const std::string& method, const std::string& path, Scripted reply, int times) {
    std::lock_guard lock(impl_->mutex);
    impl_->rules.push_back({method, path, std::move(reply), times});
}

// Counts only requests the service itself answers; one taken by a scripted reply uses up none of
// the times.
void StandIn::loseAnswer(const std::string& method, const std::string& path, int times) {
    std::lock_guard lock(impl_->mutex);
    impl_->losing.push_back({method, path, {}, times});
}

std::optional<std::string> StandIn::linkTokenHash(const std::string& id) const {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->links.find(id);
    return it == impl_->links.end() ? std::nullopt : std::optional(it->second);
}

std::optional<std::string> StandIn::shootDayTokenHash(const std::string& board) const {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->shootDays.find(board);
    return it == impl_->shootDays.end() ? std::nullopt : std::optional(it->second);
}

std::optional<std::string> StandIn::shootDayBody(const std::string& board) const {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->shootDayBodies.find(board);
    return it == impl_->shootDayBodies.end() ? std::nullopt : std::optional(it->second);
}

// Replaces the hold before it, but requests held already stay held until the next release.
void StandIn::hold(const std::string& method, const std::string& prefix, bool exactly) {
    std::lock_guard lock(impl_->mutex);
    impl_->holding = std::make_pair(method, prefix);
    impl_->holdingExactly = exactly;
}

void StandIn::answerOnceHeld(const std::string& method, const std::string& path) {
    std::lock_guard lock(impl_->mutex);
    impl_->answeringOnceHeld = std::make_pair(method, path);
}

// Also ends the hold, so later requests pass until hold is called again.
void StandIn::release() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->holding.reset();
        ++impl_->releases;
    }
    impl_->released.notify_all();
}

int StandIn::held() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->held;
}

int StandIn::mostHeld() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->mostHeld;
}

bool StandIn::hasMedia(const std::string& hash) const {
    std::lock_guard lock(impl_->mutex);
    return impl_->media.count(hash) > 0;
}

// Sets the digest as a put would, but without a request in the record.
void StandIn::putLinkState(const std::string& id, const std::string& tokenHash) {
    std::lock_guard lock(impl_->mutex);
    impl_->links[id] = tokenHash;
}

bool StandIn::hasHandoffPiece(const std::string& name) const {
    std::lock_guard lock(impl_->mutex);
    return impl_->handoffs.pieces.count(name) > 0;
}

void StandIn::putHandoffPiece(const std::string& name, const std::string& bytes) {
    std::lock_guard lock(impl_->mutex);
    impl_->handoffs.pieces[name] = bytes;
}

void StandIn::putShootDayState(const std::string& board, const std::string& tokenHash) {
    std::lock_guard lock(impl_->mutex);
    impl_->shootDays[board] = tokenHash;
}

// Needs no open day, unlike a post of ticks. The stamp returned is this tick's own, because the
// lock is held from stamping to reading it. Without `made`, the tick has no such key at all.
std::int64_t StandIn::addPhoneTick(const std::string& board, const std::string& shot, bool done,
                                   std::optional<std::int64_t> made) {
    std::lock_guard lock(impl_->mutex);
    nlohmann::json tick = {{"shot", shot}, {"done", done}};
    if (made) tick["made"] = *made;
    impl_->keepTick(board, std::move(tick));
    return impl_->lastStamp;
}

std::vector<nlohmann::json> StandIn::phoneTicks(const std::string& board) const {
    std::lock_guard lock(impl_->mutex);
    const auto it = impl_->dayTicks.find(board);
    return it == impl_->dayTicks.end() ? std::vector<nlohmann::json>{} : it->second;
}

// Does what a DELETE of the day does, unrecorded: its ticks answer 404 from then on, though
// phoneTicks still gives them.
void StandIn::dropShootDay(const std::string& board) {
    std::lock_guard lock(impl_->mutex);
    impl_->shootDays.erase(board);
}

}  // namespace shareStandIn
