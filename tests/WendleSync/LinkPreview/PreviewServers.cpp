/*
 * Runs small TCP servers on threads or sockets of their own, each on a port the system picks and
 * each ready for connections once its constructor returns. PageServer answers through httplib
 * routes and records requests under a mutex, since they arrive on other threads than the one
 * reading them. SilentListener only queues connections until they are counted, and CannedServer
 * polls that same listening socket from its thread to send fixed bytes.
 */
#include "PreviewServers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace previewServers {

PageServer::PageServer(const std::string& address, const std::function<void(httplib::Server&)>& routes) {
    // Runs before routing, so a request that matches no route is recorded too; returning Unhandled
    // passes it on to the routes.
    server_.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        std::lock_guard lock(mutex_);
        seen_.push_back({request.path, {request.headers.begin(), request.headers.end()}});
        return httplib::Server::HandlerResponse::Unhandled;
    });
    routes(server_);
    // Bound means listening: connections wait in the queue until the loop takes them.
    port_ = server_.bind_to_any_port(address);
    // Thrown before the thread starts, because destroying a joinable std::thread would end the
    // program.
    if (port_ <= 0) throw std::runtime_error("the page server could not listen on " + address);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Until its loop runs, a stop would be lost and the loop would run on.
    while (!server_.is_running()) std::this_thread::yield();
}

PageServer::~PageServer() {
    server_.stop();
    thread_.join();
}

std::vector<SeenRequest> PageServer::seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
}

SilentListener::SilentListener(const char* address) {
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // The port stays zero, which lets the system choose a free one; getsockname then reads it
    // back.
    sockaddr_in where{};
    where.sin_family = AF_INET;
    inet_pton(AF_INET, address, &where.sin_addr);
    socklen_t size = sizeof where;
    if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&where), size) != 0 || ::listen(socket_, 16) != 0 ||
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&where), &size) != 0)
        throw std::runtime_error(std::string("the silent listener could not listen on ") + address);
    port_ = ntohs(where.sin_port);
}

SilentListener::~SilentListener() {
    for (int taken : taken_) ::close(taken);
    if (socket_ >= 0) ::close(socket_);
}

int SilentListener::connections() {
    for (;;) {
        // The listening socket is non-blocking, so an empty queue ends the loop at once.
        // Descriptors are kept, so the count is a running total: two connections, then one more,
        // give 2 and then 3.
        const int taken = ::accept4(socket_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (taken < 0) break;
        taken_.push_back(taken);
    }
    return int(taken_.size());
}

CannedServer::CannedServer(const char* address, std::string reply) : listener_(address), reply_(std::move(reply)) {
    thread_ = std::thread([this] {
        while (!ending_) {
            pollfd waiting{listener_.descriptor(), POLLIN, 0};
            // The 50 ms limit lets the loop see `ending_` soon after the destructor sets it, even
            // when nobody connects.
            if (::poll(&waiting, 1, 50) <= 0) continue;
            const int client = ::accept4(listener_.descriptor(), nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            std::string request;
            char chunk[4096];
            // Searching the whole text finds a blank line split between two reads.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t got = ::recv(client, chunk, sizeof chunk, 0);
                if (got <= 0) break;
                request.append(chunk, size_t(got));
            }
            ::send(client, reply_.data(), reply_.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    });
}

CannedServer::~CannedServer() {
    ending_ = true;
    thread_.join();
}

}  // namespace previewServers
