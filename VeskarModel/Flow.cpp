/*
 * Tells a stop from a failure by rethrowing the carried error, whose type only a catch reveals.
 */
#include "VeskarModel/Flow.h"

namespace FlowParts {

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
