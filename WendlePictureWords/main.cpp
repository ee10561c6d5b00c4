// veskar-picture-words: reads the words in pictures for veskar, one picture's
// bytes per request on its input, one line of JSON per answer on its output
// (WendlePictureWords/PictureWordsLine.h). It opens no picture file itself.
// veskar keeps a few of these at low priority and ends one that crashes or
// overruns the time limit; the limits below keep a bad picture from taking
// more than this one process.
#include "Common/HelperSide.h"
#include "Common/NoSockets.h"
#include "WendlePictureWords/WordProbe.h"

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

// Address space of the whole helper: room for the model and a large decoded
// picture, far below what would starve the computer. (AddressSanitizer
// reserves terabytes of address space; its own limits below stand in for it.)
[[maybe_unused]] constexpr rlim_t kAddressSpaceLimit = rlim_t(2) << 30;
constexpr int kNiceness = 10;

}  // namespace

#if defined(VESKAR_ADDRESS_SANITIZER)
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1:max_allocation_size_mb=1024:hard_rss_limit_mb=2048";
}
#endif

int main(int, char** argv) {
    // OpenMP reads its thread limit when the library loads: start again with it set.
    const char* threads = std::getenv("OMP_THREAD_LIMIT");
    if (!threads || std::strcmp(threads, "1") != 0) {
        ::setenv("OMP_THREAD_LIMIT", "1", 1);
        ::execv("/proc/self/exe", argv);
        return 1;
    }
    ::setenv("OMP_NUM_THREADS", "1", 1);
    // Low priority; running at the usual one is no reason to stop.
    (void)::setpriority(PRIO_PROCESS, 0, kNiceness);
    HelperSide::limit(RLIMIT_CORE, 0);
    // Nothing here writes a file; a write that is tried fails instead of ending the helper.
    HelperSide::limit(RLIMIT_FSIZE, 0);
    std::signal(SIGXFSZ, SIG_IGN);
#if !defined(VESKAR_ADDRESS_SANITIZER)
    HelperSide::limit(RLIMIT_AS, kAddressSpaceLimit);
#endif
    // It reads its models and the pictures it is sent: no socket is made or
    // reached. Entered before any thread of its own starts, so that every
    // thread is held where the kernel holds only the calling thread and those
    // it starts.
    if (!NoSockets::enterForHelper("veskar-picture-words")) return 1;
    HelperSide::endWithParent();
    if (!WordProbe::setUp()) return 2;
    return WordProbe::serve(STDIN_FILENO, STDOUT_FILENO);
}
