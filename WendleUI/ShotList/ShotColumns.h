#pragma once
#include <array>
#include <cstddef>

namespace wendle {

// The 14 columns of the shot table, shared by its title row and every row:
// each a width in points, 0 for the description, which takes what is left.
namespace ShotColumns {

inline constexpr std::size_t kCount = 14;
inline constexpr std::array<int, kCount> kWidths{18, 26, 34, 78, 0, 104, 86, 104, 56, 44, 54, 84, 96, 50};
inline constexpr int kGap = 8;
inline constexpr int kInset = 10;
enum Position : std::size_t {
    handle, tick, number, frame, description, framing, angle, movement, lens, fps, length, audio, talent, setup
};

}  // namespace ShotColumns
}  // namespace wendle
