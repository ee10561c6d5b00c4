#pragma once
#include <httplib.h>

#include <QByteArray>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace previewServers {

// One request as a stand-in saw it.
struct SeenRequest {
    std::string path;
    std::multimap<std::string, std::string, httplib::detail::ci> headers;
    bool has(const std::string& name) const { return headers.count(name) > 0; }
    std::string header(const std::string& name) const {
        const auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
};

// A plain-HTTP web server on a loopback address, standing in for a public
// site: its routes are set before it starts listening.
class PageServer {
public:
    PageServer(const std::string& address, const std::function<void(httplib::Server&)>& routes);
    ~PageServer();
    int port() const { return port_; }
    std::vector<SeenRequest> seen() const;

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<SeenRequest> seen_;
};

// A port that takes connections (the system completes them) and never
// answers: a silent server, and the witness of any connection to a private
// address, since every connection made waits in its queue to be counted.
class SilentListener {
public:
    explicit SilentListener(const char* address);
    ~SilentListener();
    int port() const { return port_; }
    // Connections made so far (taken from the queue and held open).
    int connections();
    int descriptor() const { return socket_; }

private:
    int socket_ = -1;
    int port_ = 0;
    std::vector<int> taken_;
};

// A server that gives every connection the same bytes, written by hand (an
// answer without a media type, which httplib would name "text/plain").
class CannedServer {
public:
    CannedServer(const char* address, std::string reply);
    ~CannedServer();
    int port() const { return listener_.port(); }

private:
    SilentListener listener_;
    std::string reply_;
    std::atomic<bool> ending_{false};
    std::thread thread_;
};

}  // namespace previewServers
