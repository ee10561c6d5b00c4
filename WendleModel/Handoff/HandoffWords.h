#pragma once
#include "WendleModel/Handoff/HandoffProblem.h"

#include <QString>
#include <exception>

namespace wendle::HandoffWords {

// The one sentence shown for any failure of sending, taking back or bringing
// a board here: the share service's own message, a handoff problem's, or a
// general one that says nothing was lost.
QString message(const std::exception_ptr& error);
QString message(const HandoffProblem& problem);
// The key for the other computer could not be kept, or forgotten.
QString keyNotKept();
// The key file is there and gives no key (HandoffKey::Unreadable).
QString keyUnreadable();
// The other computer sent the project back and it waits for this one: a move
// from here would take its place on the service.
QString returnWaiting();
// The steps of a send's progress line.
QString gettingReady();
QString uploading();
QString keyNotForgotten();

}  // namespace wendle::HandoffWords
