#include "WendleCore/Board/Base64.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace wendle;

namespace {

// What Qt's strict reading gives, the behaviour the clip reader had before.
std::optional<QByteArray> qtStrict(std::string_view text) {
    auto r = QByteArray::fromBase64Encoding(QByteArray(text.data(), qsizetype(text.size())),
                                            QByteArray::AbortOnBase64DecodingErrors);
    if (!r) return std::nullopt;
    return r.decoded;
}

std::string base64Shown(std::string_view text) {
    std::string out;
    for (const char c : text)
        out += c >= 0x20 && c < 0x7F ? std::string(1, c) : "\\x" + QByteArray(1, c).toHex().toStdString();
    return "\"" + out + "\"";
}

}  // namespace

// Clip text is outside input: exactly what Qt's strict reading accepts is
// accepted, with the same bytes; padding only at the end of whole groups of
// four, no white space, nothing outside the standard alphabet.
TEST(Base64Test, ReadsExactlyWhatTheStrictReadingAccepts) {
    struct Case {
        std::string_view text;
        std::optional<QByteArray> bytes;
    };
    using namespace std::string_view_literals;
    const Case cases[] = {
        {"", QByteArray()},
        {"Zm9v", QByteArray("foo")},
        {"Zm9vYg==", QByteArray("foob")},
        {"Zm9vYmE=", QByteArray("fooba")},
        {"Zm9vYmFy", QByteArray("foobar")},
        {"+/+/", QByteArray("\xfb\xff\xbf")},
        // No padding (lengths 1 to 3 past whole groups): read as far as the
        // letters go; a lone letter gives nothing, left-over bits are dropped.
        {"Zg", QByteArray("f")},
        {"Zm8", QByteArray("fo")},
        {"Z", QByteArray()},
        {"Zm9vY", QByteArray("foo")},
        {"Zh==", QByteArray("f")},
        {"Zm9=", QByteArray("fo")},
        // Padding anywhere else.
        {"=", std::nullopt},
        {"==", std::nullopt},
        {"====", std::nullopt},
        {"Z===", std::nullopt},
        {"Zg=", std::nullopt},
        {"Zg===", std::nullopt},
        {"Zm9v=", std::nullopt},
        {"Zm=v", std::nullopt},
        {"Zg==Zm9v", std::nullopt},
        {"Zg==Zg==", std::nullopt},
        // White space, other alphabets, bytes that are no letters.
        {"Zm9v\n", std::nullopt},
        {"Zm9v\r\nYmFy", std::nullopt},
        {" Zm9v", std::nullopt},
        {"Zm 9v", std::nullopt},
        {"Zg==\n", std::nullopt},
        {"Zm9v-_", std::nullopt},
        {"Zm9v.", std::nullopt},
        {"Zm\0v"sv, std::nullopt},
        {"Zm9v\xc3\xa9", std::nullopt},
        {"\xff\xff\xff\xff", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(base64Shown(c.text));
        const std::optional<QByteArray> ours = Base64::decode(c.text);
        EXPECT_EQ(ours, c.bytes);
        EXPECT_EQ(ours, qtStrict(c.text));
    }
}

// Short texts of letters, padding, white space and other bytes, every length
// from 0 to 12 (each remainder of four), read alike by both.
TEST(Base64Test, AgreesWithTheStrictReadingOnMixedTexts) {
    constexpr std::string_view pool = "AZaz09+/==== \n-_\xff\x80.";
    QRandomGenerator random(69);
    for (int round = 0; round < 40000; ++round) {
        std::string text(std::size_t(round % 13), ' ');
        // Mostly letters, so that many texts are valid up to their end.
        for (char& c : text) c = random.bounded(4) ? "ABCDQgwz019+/"[random.bounded(13)] : pool[random.bounded(int(pool.size()))];
        SCOPED_TRACE(base64Shown(text));
        ASSERT_EQ(Base64::decode(text), qtStrict(text));
    }
}

// Every byte value at every offset and every length to 3 mod 3: the same text
// as Qt writes, read back to the same bytes.
TEST(Base64Test, WritesWhatQtWritesAndReadsItBack) {
    for (int size = 0; size <= 300; ++size) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i) bytes[i] = char((i * 151 + size) % 256);
        const QByteArray text = Base64::encode(bytes);
        ASSERT_EQ(text, bytes.toBase64()) << size;
        ASSERT_EQ(std::size_t(text.size()), Base64::encodedSize(std::size_t(size)));
        ASSERT_EQ(Base64::decode(std::string_view(text.constData(), std::size_t(text.size()))), bytes) << size;
    }
}
