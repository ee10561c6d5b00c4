#pragma once

namespace wendle {

// Why a video cannot be played on a board. The frames shown before the trouble
// stay on screen; the words for it belong to the view.
enum class Unplayable {
    notAMovie,   // no container we play recognises it (an empty file, random bytes)
    noVideo,     // a movie without a picture track
    damaged,     // recognised, but its header or its pictures cannot be read
    tooLarge,    // a picture wider or taller than 8192
    unreadable,  // not a regular file, cannot be opened, or reading it stalled
};

}  // namespace wendle
