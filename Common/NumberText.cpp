/*
 * Converts numbers to text with std::to_chars in fixed stack buffers; a conversion that reports an
 * error gives an empty string.
 */
#include "Common/NumberText.h"

#include <array>
#include <charconv>

namespace NumberText {

QString fixed(double value, int decimals) {
    // The largest double has 309 digits before the point.
    std::array<char, 320 + 64> buffer;
    // With at most 64 decimals, the longest result is a sign, 309 digits, the point and 64
    // decimals: 375 characters of the 384.
    const int precision = decimals < 0 ? 0 : (decimals > 64 ? 64 : decimals);
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::fixed, precision);
    if (ec != std::errc()) return {};
    return QString::fromLatin1(buffer.data(), end - buffer.data());
}

QString upperHex(std::uint64_t value, int width) {
    std::array<char, 16> buffer;
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, 16);
    if (ec != std::errc()) return {};
    QString digits = QString::fromLatin1(buffer.data(), end - buffer.data()).toUpper();
    // Pads but never cuts: 0x1A3 at width 2 stays "1A3", at width 6 it becomes "0001A3".
    return digits.rightJustified(width, u'0');
}

}  // namespace NumberText
