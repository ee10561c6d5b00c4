#pragma once
#include <cstdint>
#include <vector>

// The main colours of a picture, by k-means over colour samples (channels as
// fractions 0...1): the most common first, near-duplicates left out.
namespace wendle::ColourPick {

struct Colour {
    double r = 0, g = 0, b = 0;
    bool operator==(const Colour&) const = default;
};

// At most `count` colours, largest cluster first. Seeds are spread evenly
// through the samples, starting half a step in. A negative `rounds` runs no
// rounds.
std::vector<Colour> dominant(const std::vector<Colour>& samples, std::int64_t count, std::int64_t rounds);

}  // namespace wendle::ColourPick
