#pragma once
#include <QString>
#include <exception>

namespace wendle::HandoffFailure {

// A failure of a move as the log names it: its kind (the share service's
// problem with its status, a handoff problem, an unreadable key, a bad answer)
// followed by the sentence the user is shown for it.
QString logged(const std::exception_ptr& error);

}  // namespace wendle::HandoffFailure
