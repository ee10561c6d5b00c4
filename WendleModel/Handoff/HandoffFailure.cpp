/*
 * Turns a caught failure into one log line, a bracketed kind followed by the user's sentence. The
 * kind is found by rethrowing the exception and letting the first matching handler name it, with
 * fixed words for the enum values.
 */
#include "WendleModel/Handoff/HandoffFailure.h"

#include "WendleModel/Handoff/HandoffProblem.h"
#include "WendleModel/Handoff/HandoffWords.h"
#include "WendleSync/HandoffKey.h"
#include "WendleSync/ShareServer.h"

namespace wendle::HandoffFailure {

namespace {

const char* shareKind(ShareServer::Problem::Kind kind) {
    using Kind = ShareServer::Problem::Kind;
    switch (kind) {
    case Kind::unexpected: return "unexpected answer";
    case Kind::switchedOff: return "sharing switched off";
    case Kind::offline: return "offline";
    case Kind::testServerOff: return "test service off";
    case Kind::notOnServer: return "not on the service";
    case Kind::tooManyBoards: return "too many boards";
    case Kind::storageFull: return "storage full";
    case Kind::tooBig: return "too big";
    case Kind::busy: return "busy";
    }
    // Reached only by a value outside the named kinds.
    return "unknown";
}

const char* handoffKind(HandoffProblem::Kind kind) {
    using Kind = HandoffProblem::Kind;
    switch (kind) {
    case Kind::unreadable: return "file unreadable";
    // The share service's kinds also have a "too big"; the prefix added in kind() tells them
    // apart.
    case Kind::damaged: return "damaged";
    case Kind::changed: return "changed while sent";
    case Kind::tooBig: return "too big";
    case Kind::noKey: return "no key";
    }
    return "unknown";
}

// A null pointer throws nothing and falls through to "unknown failure".
QString kind(const std::exception_ptr& error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const ShareServer::Problem& p) {
        QString k = QStringLiteral("share service: %1").arg(QString::fromUtf8(shareKind(p.kind())));
        // Status 0 adds nothing; a busy problem with status 503 gives "share service: busy (HTTP
        // 503)".
        if (p.status()) k += QStringLiteral(" (HTTP %1)").arg(p.status());
        return k;
    } catch (const HandoffProblem& p) {
        // Must stay ahead of the std::exception handler, its base, which would log only the fixed
        // "handoff problem".
        return QStringLiteral("handoff: %1").arg(QString::fromUtf8(handoffKind(p.kind())));
    } catch (const HandoffKey::Unreadable&) {
        return QStringLiteral("key unreadable");
    } catch (const ShareServer::DataProblem& p) {
        return p.side() == ShareServer::DataProblem::Side::request ? QStringLiteral("data: request not written")
                                                                   : QStringLiteral("data: answer not understood");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("unknown failure");
}

}  // namespace

QString logged(const std::exception_ptr& error) {
    // Both texts go in by one arg call, so a "%2" inside an exception's own text is not taken for
    // a placeholder.
    return QStringLiteral("[%1] %2").arg(kind(error), HandoffWords::message(error));
}

}  // namespace wendle::HandoffFailure
