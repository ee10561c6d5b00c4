/*
 * Turns bytes into Base64 text and back. encode sizes the result and lets encodeTo fill it, while
 * decode looks each character up in a 256-entry table built at compile time. Any character outside
 * the alphabet, white space included, makes decode return nullopt, but the padding may be left
 * out. Empty input gives an empty result both ways.
 */
#include "WendleCore/Board/Base64.h"

#include <array>
#include <cstdint>

namespace wendle {

namespace {

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Each character's six bits, or kBase64Refused (its high bit set, so one OR
// over four characters tells whether any is refused).
constexpr std::uint8_t kBase64Refused = 0x80;

constexpr std::array<std::uint8_t, 256> base64Values() {
    std::array<std::uint8_t, 256> values{};
    values.fill(kBase64Refused);
    // Stops at 64, before the literal's closing zero, so a zero byte in a text stays refused.
    for (std::uint8_t i = 0; i < 64; ++i) values[static_cast<unsigned char>(kBase64Alphabet[i])] = i;
    return values;
}

constexpr std::array<std::uint8_t, 256> kBase64Values = base64Values();

}  // namespace

// Writes four characters for each started group of three bytes, which `out` must have room for,
// adds no closing zero and returns the end of what it wrote.
char* Base64::encodeTo(const char* bytes, std::size_t size, char* out) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3, out += 4) {
        // "Man" is 0x4D616E; its top six bits are 19, the letter T, and the whole group becomes
        // "TWFu".
        const std::uint32_t v = std::uint32_t(in[i]) << 16 | std::uint32_t(in[i + 1]) << 8 | in[i + 2];
        out[0] = kBase64Alphabet[v >> 18];
        out[1] = kBase64Alphabet[(v >> 12) & 63];
        out[2] = kBase64Alphabet[(v >> 6) & 63];
        out[3] = kBase64Alphabet[v & 63];
    }
    if (const std::size_t left = size - i; left > 0) {
        // The absent bytes count as zero bits: "M" gives "TQ==" and "Ma" gives "TWE=".
        const std::uint32_t v = std::uint32_t(in[i]) << 16 | (left == 2 ? std::uint32_t(in[i + 1]) << 8 : 0);
        out[0] = kBase64Alphabet[v >> 18];
        out[1] = kBase64Alphabet[(v >> 12) & 63];
        out[2] = left == 2 ? kBase64Alphabet[(v >> 6) & 63] : '=';
        out[3] = '=';
        out += 4;
    }
    return out;
}

QByteArray Base64::encode(const QByteArray& bytes) {
    // The bytes start out undefined, so encodedSize has to match exactly what encodeTo writes.
    QByteArray out(qsizetype(encodedSize(std::size_t(bytes.size()))), Qt::Uninitialized);
    encodeTo(bytes.constData(), std::size_t(bytes.size()), out.data());
    return out;
}

std::optional<QByteArray> Base64::decode(std::string_view text) {
    // The padding, only ever at the end of whole groups of four; any other '='
    // is refused below as a character outside the alphabet.
    std::size_t letters = text.size();
    // A length that is a multiple of four and not 0 is at least 4, so letters - 2 is in range.
    // "TQ==" leaves two letters; "TQ=" keeps its '=' and is refused.
    if (letters > 0 && letters % 4 == 0 && text[letters - 1] == '=') letters -= text[letters - 2] == '=' ? 2 : 1;
    const std::size_t groups = letters / 4;
    const std::size_t tail = letters % 4;  // 1, 2 or 3 letters give 0, 1 or 2 bytes
    QByteArray out(qsizetype(groups * 3 + (tail > 0 ? tail - 1 : 0)), Qt::Uninitialized);
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    char* to = out.data();
    for (std::size_t g = 0; g < groups; ++g, in += 4, to += 3) {
        const std::uint32_t a = kBase64Values[in[0]], b = kBase64Values[in[1]], c = kBase64Values[in[2]],
                            d = kBase64Values[in[3]];
        if ((a | b | c | d) & kBase64Refused) return std::nullopt;
        const std::uint32_t v = a << 18 | b << 12 | c << 6 | d;
        to[0] = char(v >> 16);
        to[1] = char(v >> 8);
        to[2] = char(v);
    }
    if (tail > 0) {
        std::uint32_t v = 0, refused = 0;
        for (std::size_t k = 0; k < tail; ++k) {
            const std::uint32_t x = kBase64Values[in[k]];
            refused |= x;
            // The mask keeps a refused mark out of the neighbouring bits; `refused` remembers it
            // for the check after the loop.
            v |= (x & 63) << (18 - 6 * k);
        }
        if (refused & kBase64Refused) return std::nullopt;
        // "TQ" gives 0x4D0000, so one byte, "M". Bits below the last whole byte are dropped, so
        // "TR" gives the same.
        if (tail >= 2) to[0] = char(v >> 16);
        if (tail == 3) to[1] = char(v >> 8);
    }
    return out;
}

}  // namespace wendle
