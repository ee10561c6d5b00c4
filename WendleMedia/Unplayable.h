#pragma once

namespace wendle {

// Why a video cannot be played on a board. The frames shown before the trouble
// stay on screen; the words for it belong to the view.
enum class Unplayable {
    notAMovie,   // no container we play recognises it (an empty file, random bytes)
    noVideo,     // a movie without a picture track
    damaged,     // recognised, but its header or its pictures cannot be read
    tooLarge,    // a picture wider or taller than 8192
    unreadable,  // nothing under its name (or a drive gone), or reading it failed or stalled
    refused,     // something is there that is not a file we may read: a folder, a FIFO, a device, no permission
};

}  // namespace wendle
