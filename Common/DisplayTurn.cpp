#include "Common/DisplayTurn.h"

#include <cmath>

DisplayTurn DisplayTurn::of(const std::int32_t matrix[9]) {
    double a = matrix[0], b = matrix[1], c = matrix[3];
    const double d = matrix[4];
    // A matrix that mirrors (its turning part's determinant is negative) is a
    // turn followed by a left-right mirror: the mirror undone (the first
    // column negated), what is left is the turn.
    DisplayTurn shown;
    shown.mirrored = a * d - b * c < 0;
    if (shown.mirrored) a = -a, c = -c;
    const double across = std::hypot(a, c), down = std::hypot(b, d);
    if (!(across > 0) || !(down > 0)) return shown;
    // A point to the right goes to (a, b): y grows downwards on screen, so
    // its angle is the clockwise turn.
    const double clockwise = std::atan2(b / down, a / across) * 180 / M_PI;
    if (!std::isfinite(clockwise)) return shown;
    const long quarters = std::lround(clockwise / 90.0);
    shown.turn = static_cast<int>(((quarters % 4) + 4) % 4) * 90;
    return shown;
}
