#pragma once
#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

// A loopback stand-in for a language-model server, for tests: plain HTTP on
// 127.0.0.1, recording every request, answering each path from a queue of
// canned replies ("/v1/models" says it has a model when nothing is queued,
// every other path fails with 500). Requests are bounded in size and time.
namespace writerStandIn {

struct Canned {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  // e.g. Location
};

struct Heard {
    std::string method;
    std::string path;
    std::string body;
};

// A chat-completions answer whose first choice says `content`.
Canned chatAnswer(const std::string& content);

class StandIn {
public:
    StandIn();
    ~StandIn();
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    int port() const { return port_; }
    QString address() const;  // http://127.0.0.1:<port>

    void queue(const std::string& path, Canned reply);
    // Runs on the server's thread for each request to `path`, before it is answered.
    void whenAsked(const std::string& path, std::function<void()> act);
    std::vector<Heard> heard() const;
    // Only the chat requests, in order.
    std::vector<Heard> chats() const;

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, std::deque<Canned>> queued_;
    std::map<std::string, std::function<void()>> acts_;
    std::vector<Heard> heard_;
    int port_ = 0;
};

// A listener on 127.0.0.1 that reads what it is sent and never answers: it
// counts the connections it accepted and notes when the client closed the last
// one.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    int port() const { return port_; }
    QString address() const;
    int accepted() const;
    // Waits (at most `ms`) until a request has arrived in full headers.
    bool waitForRequest(int ms);
    // Waits (at most `ms`) until the client has closed the connection.
    bool waitForClose(int ms);

private:
    void run();

    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    int accepted_ = 0;
    bool requested_ = false;
    bool closed_ = false;
    bool ending_ = false;
};

}  // namespace writerStandIn
