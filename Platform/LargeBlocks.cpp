#include "Platform/LargeBlocks.h"

#include <malloc.h>

namespace Platform {

void giveLargeBlocksBack() {
    // A fixed threshold also stops the C library from raising it after the
    // first large block is freed, which is what kept the pieces pooled.
    constexpr int kLargeBlock = 1 << 20;
    mallopt(M_MMAP_THRESHOLD, kLargeBlock);
}

}  // namespace Platform
