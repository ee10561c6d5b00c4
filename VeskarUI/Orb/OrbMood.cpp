/*
 * Turns a mood into its motion and colour settings, and an orb's size into a bead count.
 */
#include "VeskarUI/Orb/OrbMood.h"

#include <algorithm>
#include <cmath>

OrbParams orbParams(OrbMood mood, bool dark) {
    auto rgb = [](int r, int g, int b) {
        return std::array<float, 3>{float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f};
    };
    switch (mood) {
    case OrbMood::checking:
        return {0.8f, 1.0f, 0.0f, 1.0f, {1, 1, 1}};
    case OrbMood::safe:
        return {0.08f, 0.45f, 0.75f, 1.0f, dark ? rgb(48, 209, 88) : rgb(52, 199, 89)};
    case OrbMood::missing:
        return {0.95f, 1.25f, 0.75f, 1.0f, dark ? rgb(255, 69, 58) : rgb(255, 59, 48)};
    case OrbMood::waiting:
        return {0.2f, 0.35f, 0.0f, 0.6f, {1, 1, 1}};
    case OrbMood::download:
        return {0.65f, 0.9f, 0.0f, 1.0f, {1, 1, 1}};
    }
    // Reached only with a value outside the enumerators.
    return {};
}

int orbBeadCount(double side) {
    // A side of 100 gives 9 × 40² = 14,400 beads. Clamping before the cast keeps huge sides within
    // int.
    const double n = std::floor(9 * (0.4 * side) * (0.4 * side));
    return int(std::clamp(n, 2000.0, 60000.0));
}
