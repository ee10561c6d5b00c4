/*
 * Runs two loopback servers on background threads for tests to talk to. StandIn gives each GET or
 * POST to one handler, which records it, takes the next reply queued for its path and then runs
 * the hook set for that path. SilentServer works on raw sockets with a poll loop of its own. In
 * both, the constructor binds the port before it starts the thread, so address() is right as soon
 * as the object exists, and a mutex guards what the caller and the server share.
 */
#include "WriterStandIn.h"

#include <arpa/inet.h>
#include <chrono>
#include <httplib.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace writerStandIn {

Canned chatAnswer(const std::string& content) {
    // The extra braces round the choice make "choices" an array of one object. dump() throws when
    // `content` is not valid UTF-8.
    nlohmann::json body = {{"id", "x"},
                           {"object", "chat.completion"},
                           {"choices", {{{"index", 0}, {"message", {{"role", "assistant"}, {"content", content}}}}}}};
    return {200, body.dump(), {}};
}

StandIn::StandIn() : server_(std::make_unique<httplib::Server>()) {
    server_->set_payload_max_length(4 * 1024 * 1024);
    server_->set_read_timeout(10, 0);
    server_->set_write_timeout(10, 0);
    const auto handle = [this](const httplib::Request& req, httplib::Response& res) {
        Canned reply;
        std::function<void()> act;
        {
            std::lock_guard lock(mutex_);
            heard_.push_back({req.method, req.path, req.body});
            if (const auto found = acts_.find(req.path); found != acts_.end()) act = found->second;
            // The key is the path without its query. A path asked for the first time gets an empty
            // queue here and falls through to the defaults below.
            auto& q = queued_[req.path];
            if (!q.empty()) {
                reply = q.front();
                q.pop_front();
            } else if (req.path == "/v1/models") {
                reply = {200, R"({"object":"list","data":[{"id":"stand-in","object":"model"}]})", {}};
            } else {
                reply = {500, R"({"error":{"message":"nothing queued"}})", {}};
            }
        }
        // Run outside the lock, so a hook may call queue() or heard() without deadlock. This
        // request's reply is already taken: a reply the hook queues goes to the next request for
        // that path.
        if (act) act();
        res.status = reply.status;
        for (const auto& [k, v] : reply.headers) res.set_header(k, v);
        res.set_content(reply.body, "application/json");
    };
    server_->Get(".*", handle);
    server_->Post(".*", handle);
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the stand-in could not bind a port");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Bound and listening already: a request sent before the thread runs waits in the backlog.
    for (int look = 0; look < 15000 && !server_->is_running(); ++look)  // the fail-safe: 30 s
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

// stop() makes listen_after_bind() return so that the join can end. It acts on a running server,
// which is why the constructor waits for is_running().
StandIn::~StandIn() {
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

QString StandIn::address() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

void StandIn::queue(const std::string& path, Canned reply) {
    std::lock_guard lock(mutex_);
    queued_[path].push_back(std::move(reply));
}

// A later call for the same path replaces the hook; an empty function turns it off.
void StandIn::whenAsked(const std::string& path, std::function<void()> act) {
    std::lock_guard lock(mutex_);
    acts_[path] = std::move(act);
}

std::vector<Heard> StandIn::heard() const {
    std::lock_guard lock(mutex_);
    return heard_;
}

std::vector<Heard> StandIn::chats() const {
    std::vector<Heard> out;
    // heard() takes the lock and returns a copy; holding the mutex here as well would deadlock.
    for (const Heard& h : heard())
        if (h.path == "/v1/chat/completions") out.push_back(h);
    return out;
}

SilentServer::SilentServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    // The port in `at` is still 0, so bind() lets the kernel choose a free one, and getsockname()
    // writes it back into `at`.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
        ::listen(listener_, 8) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &size) != 0)
        throw std::runtime_error("the silent server could not listen");
    port_ = ntohs(at.sin_port);
    thread_ = std::thread([this] { run(); });
}

SilentServer::~SilentServer() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    // Joined with the mutex released, since run() needs it to see ending_, and before the listener
    // is closed, since run() polls it until it leaves.
    if (thread_.joinable()) thread_.join();
    ::close(listener_);
}

QString SilentServer::address() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

int SilentServer::accepted() const {
    std::lock_guard lock(mutex_);
    return accepted_;
}

bool SilentServer::waitForRequest(int ms) {
    std::unique_lock lock(mutex_);
    return wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return requested_; });
}

// closed_ is set when a connection that had sent a request other than the model list ends, and is
// not reset: later calls return true at once.
bool SilentServer::waitForClose(int ms) {
    std::unique_lock lock(mutex_);
    return wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return closed_; });
}

// One connection at a time, looked at every 20 ms so the destructor is heard.
// A request for the model list is answered at once; any other is only read.
void SilentServer::run() {
    int client = -1;
    std::string got;
    bool chatHere = false;
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (ending_) break;
        }
        // While a client is connected the listener is not polled, so further connections wait in
        // the backlog, uncounted, until that client closes.
        pollfd fd{client >= 0 ? client : listener_, POLLIN, 0};
        if (::poll(&fd, 1, 20) <= 0) continue;
        if (client < 0) {
            client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            got.clear();
            chatHere = false;
            std::lock_guard lock(mutex_);
            if (client >= 0) ++accepted_;
            continue;
        }
        char buffer[4096];
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        std::lock_guard lock(mutex_);
        // 0 is an orderly close and a negative result an error such as a reset; both count as the
        // client having gone.
        if (n <= 0) {
            ::close(client);
            client = -1;
            if (chatHere) closed_ = true;
        } else {
            got.append(buffer, static_cast<std::size_t>(n));
            const auto head = got.find("\r\n\r\n");
            if (head != std::string::npos && got.rfind("GET /v1/models", 0) == 0) {
                static const char ok[] = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}";
                (void)!::send(client, ok, sizeof ok - 1, MSG_NOSIGNAL);
                // Drops the answered head with its blank line, so a next request on this
                // connection starts at offset 0, where the test above looks. With the blank line
                // found at 60, 64 bytes go.
                got.erase(0, head + 4);
            } else if (head != std::string::npos) {
                chatHere = true;
                requested_ = true;
            }
        }
        wake_.notify_all();
    }
    if (client >= 0) ::close(client);
}

}  // namespace writerStandIn
