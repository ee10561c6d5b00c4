#include "ExitingThreads.h"

#include <QThreadPool>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// The ids of this process's threads other than the caller.
std::set<long> otherThreads() {
    std::set<long> ids;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return ids;
    const long self = static_cast<long>(gettid());
    while (const dirent* entry = readdir(tasks)) {
        char* end = nullptr;
        const long id = std::strtol(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0' && id != self) ids.insert(id);
    }
    closedir(tasks);
    return ids;
}

// Whether thread `id` waits in a system call (or has gone meanwhile): not
// running, by its scheduler state, and inside a call, by its syscall line.
bool parked(long id) {
    const std::string task = "/proc/self/task/" + std::to_string(id);
    std::ifstream stat(task + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;  // gone
    // The state follows the name in parentheses, which may hold spaces.
    const auto close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size()) return false;
    const char state = line[close + 2];
    if (state == 'Z' || state == 'X') return true;  // exited
    if (state != 'S' && state != 'D') return false;
    std::ifstream syscall(task + "/syscall");
    std::string call;
    if (!(syscall >> call)) return true;  // gone
    return call != "running";
}

// One look at every other thread: their ids if all are parked, else nothing.
bool allParked(std::set<long>& seen) {
    seen = otherThreads();
    for (const long id : seen)
        if (!parked(id)) return false;
    return true;
}

void settleAtExit() {
    if (!ExitingThreads::settle())
        std::fputs("ExitingThreads: a thread was still running 10 s into the program's end\n", stderr);
}

}  // namespace

void ExitingThreads::install() {
    std::atexit(settleAtExit);
    ::testing::AddGlobalTestEnvironment(new ExitingThreads);
}

bool ExitingThreads::settle(std::chrono::milliseconds deadline) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    // Two looks in a row that find the same threads all parked: a thread
    // woken between the reads of one look shows in the other.
    std::set<long> before;
    bool parkedBefore = false;
    while (std::chrono::steady_clock::now() < until) {
        std::set<long> now;
        const bool parkedNow = allParked(now);
        if (parkedNow && parkedBefore && now == before) return true;
        before = std::move(now);
        parkedBefore = parkedNow;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the next look
    }
    return false;
}

void ExitingThreads::TearDown() {
    // Retired, not only idle: a pool thread let go later (at the application
    // object's end) would be exiting as the program ends. There is none once
    // an application object has ended (a test may make and end its own).
    if (QThreadPool* pool = QThreadPool::globalInstance()) pool->waitForDone();
    settle();
    static const bool registered = std::atexit(settleAtExit) == 0;  // once, whatever the repeats
    (void)registered;
}
