/*
 * Stands in for the share service's transport: a client made by server() passes its requests to
 * answer(), which blocks fetches of the ticks while held_ is set, until letGoFailing() wakes them.
 */
#include "TickService.h"

#include <QUrl>
#include <stdexcept>

using namespace wendle;

namespace PlanningFixture {

// The captured shared_ptr keeps this service alive as long as the client's transport does.
ShareServer TickService::server(bool online) {
    return ShareServer(QUrl(QStringLiteral("https://share.invalid")), online,
                       [self = shared_from_this()](const ShareServer::Request& request) { return self->answer(request); });
}

void TickService::hold() {
    std::lock_guard guard(lock_);
    held_ = true;
}

void TickService::letGoFailing() {
    std::lock_guard guard(lock_);
    held_ = false;
    // The highest fetch number that fails: with two held, 1 and 2 throw and 3 is answered.
    failing_ = fetches_;
    wake_.notify_all();
}

ShareServer::Reply TickService::answer(const ShareServer::Request& request) {
    ShareServer::Reply reply;
    reply.status = 200;
    reply.bytes = "{}";
    if (request.method != "GET" || !request.url.path().endsWith(QStringLiteral("/ticks"))) return reply;
    // Numbered before the wait, so fetches() already counts a fetch that is still held.
    const int mine = ++fetches_;
    std::unique_lock guard(lock_);
    wake_.wait(guard, [&] { return !held_; });
    if (mine <= failing_) throw std::runtime_error("no connection");
    reply.bytes = ticksReply;
    return reply;
}

}  // namespace PlanningFixture
