#pragma once
#include <cstdint>
#include <functional>

namespace wendle {

// Called on a video copy's own thread (Storage::copyVideo) after each chunk is
// written, with the bytes copied so far; it must not call into a store. For
// tests; none by default.
void setVideoCopyRead(std::function<void(std::int64_t copied)> read);

}  // namespace wendle
