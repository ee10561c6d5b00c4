#pragma once
#include <cstdint>

// How a movie's display matrix (nine numbers, a b u / c d v / x y w, the
// first two columns in 16.16 fixed point, as containers store it) shows its
// pictures: turned clockwise to the nearest quarter, then mirrored left to
// right when the matrix mirrors them. The media reader and the board's loop
// player both show a movie this way.
struct DisplayTurn {
    int turn = 0;           // 0, 90, 180 or 270 degrees clockwise
    bool mirrored = false;  // after the turn

    // A matrix without a turn in it (its first two columns empty) is shown as coded.
    static DisplayTurn of(const std::int32_t matrix[9]);
};
