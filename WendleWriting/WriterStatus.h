#pragma once
#include <QString>

namespace wendle {

// Whether the writer can write now, and what the user is told when it can't.
enum class WriterStatus {
    ready,              // a server on this computer answers
    notSetUp,           // no server address in the settings
    notOnThisComputer,  // the address names another machine (or isn't one we may reach)
    notAnswering,       // nothing answers at the address, or its model is still loading
};

// The sentence shown for the status ("Ready" when ready).
QString message(WriterStatus status);

}  // namespace wendle
