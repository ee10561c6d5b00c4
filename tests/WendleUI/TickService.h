#pragma once
#include "WendleSync/ShareServer.h"

#include <QByteArray>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace PlanningFixture {

// A share service on a transport of its own, for the views' tests: it counts
// the fetches of the phones' ticks and answers them with `ticksReply` (none
// by default); while held, a fetch waits until let go and then fails as a
// service out of reach does. Every other call is answered with an empty object.
class TickService : public std::enable_shared_from_this<TickService> {
public:
    static std::shared_ptr<TickService> make() { return std::shared_ptr<TickService>(new TickService); }
    // A client of this service at https://share.invalid, `online` or not.
    wendle::ShareServer server(bool online = true);
    int fetches() const { return fetches_; }
    void hold();
    // The held fetches fail; later ones are answered.
    void letGoFailing();
    QByteArray ticksReply = R"({"ticks":[]})";

private:
    TickService() = default;
    wendle::ShareServer::Reply answer(const wendle::ShareServer::Request& request);

    std::atomic<int> fetches_{0};
    std::mutex lock_;
    std::condition_variable wake_;
    bool held_ = false;
    int failing_ = 0;  // held fetches still to fail
};

}  // namespace PlanningFixture
