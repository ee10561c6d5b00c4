// veskar-document-reader: reads documents for veskar, one request per line on
// its input, one answer per line on its output (WendleDocumentReader/
// DocumentReaderLine.h): the text of PDF, Word, OpenDocument and RTF files,
// a PDF's pages and their links, one page drawn. veskar keeps a few of these
// and ends one that crashes or overruns the time limit; the limits below keep
// a hostile document from taking more than this one process.
#include "Common/HelperSide.h"
#include "Common/NoSockets.h"
#include "WendleDocumentReader/AntiwordText.h"
#include "WendleDocumentReader/DocumentProbe.h"
#include "WendleDocumentReader/ReaderSandbox.h"

#include <QFile>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

constexpr char kName[] = "veskar-document-reader";

// Address space of the whole helper: room for a large document and a page
// drawn 4096 pixels wide, far below what would starve the computer.
// (AddressSanitizer reserves terabytes of address space; its own limits below
// stand in for it.)
[[maybe_unused]] constexpr rlim_t kAddressSpaceLimit = rlim_t(2) << 30;
// The stack: bounded, so that runaway recursion in a parser ends this helper.
constexpr rlim_t kStackLimit = rlim_t(8) << 20;
// Blocks up to this size come from the heap, and this much freed heap is kept.
constexpr int kKeptBlock = 32 << 20;
constexpr int kKeptMemory = 128 << 20;

}  // namespace

#if defined(VESKAR_ADDRESS_SANITIZER)
// The memory limit's watch is a thread of the sanitizer's own, started before
// main and so outside the bounds the helper enters (ReaderSandbox): the leak
// check at the end, which must stop every thread from within them, could not.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1:max_allocation_size_mb=1024:hard_rss_limit_mb=2048:detect_leaks=0";
}
#endif

int main() {
    HelperSide::limit(RLIMIT_CORE, 0);
    HelperSide::limit(RLIMIT_STACK, kStackLimit);
    // Nothing here writes a file; a write that is tried fails instead of ending the helper.
    HelperSide::limit(RLIMIT_FSIZE, 0);
    std::signal(SIGXFSZ, SIG_IGN);
#if !defined(VESKAR_ADDRESS_SANITIZER)
    HelperSide::limit(RLIMIT_AS, kAddressSpaceLimit);
#endif
    // A drawn page and its answer take a few large blocks, page after page:
    // they are kept for the next page rather than given back and faulted in anew.
    mallopt(M_MMAP_THRESHOLD, kKeptBlock);
    mallopt(M_TRIM_THRESHOLD, kKeptMemory);
    // Documents come open with their requests: from here on the helper reads
    // no file of the user's, writes none, and runs antiword only (its threads
    // too, started after), and it makes no socket and reaches none. Where the
    // kernel could hold it to that and did not, it reads nothing; where the
    // kernel cannot, it says so.
    switch (ReaderSandbox::enter(QFile::encodeName(AntiwordText::program()))) {
    case ReaderSandbox::Outcome::entered:
        break;
    case ReaderSandbox::Outcome::unavailable:
        std::fprintf(stderr, "%s: this kernel has no Landlock: what it reads is not bounded\n", kName);
        break;
    case ReaderSandbox::Outcome::failed: {
        const int error = errno;
        std::fprintf(stderr, "%s: the kernel's bounds on what it reads could not be set (%s)\n", kName,
                     std::strerror(error));
        return 1;
    }
    }
    if (!NoSockets::enterForHelper(kName)) return 1;
    HelperSide::endWithParent();
    return DocumentProbe::serve(STDIN_FILENO, STDOUT_FILENO);
}
