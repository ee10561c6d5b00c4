#pragma once
#include <QByteArray>

#include <cstddef>
#include <optional>
#include <string_view>

namespace wendle {

// Standard Base64 (the alphabet with '+' and '/', '=' padding), the form a
// cards clip carries its files in, written and read in one pass of four
// letters a step.
//
// Reading is strict, for text any program may have written, and accepts and
// gives exactly what QByteArray::fromBase64Encoding with
// AbortOnBase64DecodingErrors does: a character outside the alphabet (white
// space and line ends too) is refused; '=' may only be the last one or two
// characters of a text whose length is a multiple of four; a text without
// padding is read as far as its letters go (a lone last letter gives no byte,
// bits left over are dropped). The caller bounds the text's length.
class Base64 {
public:
    // The length of the padded encoding of `bytes` bytes.
    static constexpr std::size_t encodedSize(std::size_t bytes) { return (bytes + 2) / 3 * 4; }
    // Writes the padded encoding of `size` bytes at `out`, which has room for
    // encodedSize(size) characters; gives the end of what was written.
    static char* encodeTo(const char* bytes, std::size_t size, char* out);
    static QByteArray encode(const QByteArray& bytes);

    // None when the text is not strict Base64 as above.
    static std::optional<QByteArray> decode(std::string_view text);
};

}  // namespace wendle
