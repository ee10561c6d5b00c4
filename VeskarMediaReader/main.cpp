// veskar-media-reader: reads the picture and movie facts of card files for
// veskar, one request per line on its input, one answer per line on its output
// (VeskarCore/Media/MediaReading.h). veskar starts a few of these and ends one
// that crashes or overruns the time limit; the limits below keep a bad file
// from taking more than this one process.
#include "VeskarMediaReader/MediaProbe.h"

#include "Common/HelperSide.h"
#include "Common/NoSockets.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

namespace {

// Address space of the whole helper: far above what reading a raw file needs,
// far below what would starve the computer. (AddressSanitizer reserves terabytes
// of address space; its own limits below stand in for it in such builds.)
[[maybe_unused]] constexpr rlim_t kAddressSpaceLimit = rlim_t(2) << 30;
// The stack: bounded, with the kernel's guard gap below it, so that runaway
// recursion in a reader ends this helper with a fault the engine sees, never
// writing into other memory.
constexpr rlim_t kStackLimit = rlim_t(8) << 20;

}  // namespace

#if defined(VESKAR_ADDRESS_SANITIZER)
// Sanitizer builds: allocations the address-space limit would refuse fail
// instead (exiv2 and libavformat report that as an unreadable file), and the
// helper ends when it holds more memory than the limit.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1:max_allocation_size_mb=1024:hard_rss_limit_mb=2048";
}
#endif

int main() {
    // Stamps the libraries turn from numbers into text come out as the camera
    // wrote them; the engine reads every date text in the user's zone.
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    HelperSide::limit(RLIMIT_CORE, 0);
    HelperSide::limit(RLIMIT_STACK, kStackLimit);
    // Each thread the codecs start would reserve a malloc arena of its own,
    // a good part of the address-space limit on a many-core computer.
    mallopt(M_ARENA_MAX, 4);
#if !defined(VESKAR_ADDRESS_SANITIZER)
    HelperSide::limit(RLIMIT_AS, kAddressSpaceLimit);
#endif
    // It reads card files, drives and the files it is sent, and writes web
    // copies beside them: no socket is made or reached. Entered before any
    // thread of its own starts, so that every thread is held where the kernel
    // holds only the calling thread and those it starts.
    if (!NoSockets::enterForHelper("veskar-media-reader")) return 1;
    HelperSide::endWithParent();
    MediaProbe::setUp();
    return MediaProbe::serve(STDIN_FILENO, STDOUT_FILENO);
}
