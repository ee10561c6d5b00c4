#include "WendleCore/Store/Storage.h"

namespace wendle {

void Storage::readAhead() {
    ReadAhead read;
    read.switchOffs = loadSwitchOffs();
    try {
        read.boards = loadBoards();
    } catch (...) {
        // Thrown again by the load that takes it: the model words it as it always has.
        read.boardsFailed = std::current_exception();
    }
    read.settings = loadSettings();
    read.phoneTicks = loadPhoneTicks();
    read.layouts = loadLayouts();
    std::lock_guard guard(lock_);
    ahead_ = std::move(read);
}

}  // namespace wendle
