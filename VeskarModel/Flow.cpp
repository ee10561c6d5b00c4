#include "VeskarModel/Flow.h"

#include <QUnhandledException>

namespace FlowParts {

std::exception_ptr unwrapped(const std::exception_ptr& error) {
    // A pool hands an error of ours over wrapped, since Qt carries only its
    // own exceptions between threads: the error itself is what counts.
    try {
        std::rethrow_exception(error);
    } catch (const QUnhandledException& wrapped) {
        if (wrapped.exception()) return wrapped.exception();
    } catch (...) {
        // Not wrapped: the error as it is.
    }
    return error;
}

bool isStop(const std::exception_ptr& error) {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const WorkContext::Stopped&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace FlowParts
