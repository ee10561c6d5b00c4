// The lines of a picture from outside, both ways; anything else is no request
// and no answer.
#include "VeskarMediaReader/PictureLine.h"

#include <gtest/gtest.h>

namespace {

// Each request and answer is written to a line and parsed back, and must come out equal to what
// went in. Hand-written lines that lack a field, give it the wrong type or put it out of range
// must parse to nothing.
TEST(PictureLine, LinesBothWaysAndNothingElse) {
    // The inode of 1 << 40 does not fit in 32 bits, so a line or parser that narrows it fails the
    // comparison. The first path holds a space, and only the third request sets the trailing
    // lossless flag.
    for (const PictureLine::Request& request :
         {PictureLine::Request{"/tmp/photo 1.png", 1800, true, true, {2049, quint64(1) << 40, 81920}},
          PictureLine::Request{"/tmp/preview", 1800, false, false, {1, 2, 3}},
          PictureLine::Request{"/tmp/logo.png", 1600, true, true, {1, 2, 3}, true}})
        EXPECT_EQ(PictureLine::parseRequest(PictureLine::requestLine(request)), request);
    // A request that does not say is not lossless.
    const auto unsaid = PictureLine::parseRequest(
        R"({"read":"picture","path":"/a","side":1800,"alpha":false,"upright":true,"seen":{"device":1,"inode":2,"size":3}})");
    // The assertion ends the test here when parsing failed, since the next line reads through the
    // optional.
    ASSERT_TRUE(unsaid);
    EXPECT_FALSE(unsaid->lossless);
    // The picture's own size beside the one sent, or none told.
    for (const PictureLine::Answer& answer :
         {PictureLine::Answer{QByteArray("\x89PNG\r\n", 6), QSize(1800, 1200), true},
          PictureLine::Answer{QByteArray("\x89PNG\r\n", 6), QSize(1600, 533), true, QSize(3000, 1000)}})
        EXPECT_EQ(PictureLine::parseAnswer(PictureLine::answerLine(answer)),
                  std::optional<std::optional<PictureLine::Answer>>(answer));
    // Two optionals are nested: an empty outer one means the line is no answer, while a full outer
    // one around an empty inner one is a proper answer that carries no picture. The two must not
    // be confused.
    EXPECT_EQ(PictureLine::parseAnswer(PictureLine::answerLine(std::nullopt)),
              std::optional<std::optional<PictureLine::Answer>>(std::optional<PictureLine::Answer>()));
    // The fourth line lacks only the seen object, which is enough for a refusal. Flags are strict
    // as well: a 1 in place of true is refused for both upright and lossless.
    for (const char* line : {R"({"read":"picture","path":"","side":1800,"alpha":false})",
                             R"({"read":"picture","path":"/a","side":0,"alpha":false})",
                             R"({"read":"picture","path":"/a","side":1800})",
                             R"({"read":"picture","path":"/a","side":1800,"alpha":false,"upright":true})",
                             R"({"read":"picture","path":"/a","side":1800,"alpha":false,"upright":true,"seen":{"device":1,"inode":-2,"size":3}})",
                             R"({"read":"picture","path":"/a","side":1800,"alpha":false,"upright":1,"seen":{"device":1,"inode":2,"size":3}})",
                             R"({"read":"picture","path":"/a","side":1800,"alpha":false,"upright":true,"seen":{"device":1,"inode":2,"size":3},"lossless":1})",
                             R"({"read":"preview","path":"/a","side":1800,"least":1200})"})
        EXPECT_FALSE(PictureLine::parseRequest(line)) << line;
    // The whole size may be left out, but once present it must be an object with sides above zero,
    // even when the picture's own 10 by 10 is in order.
    for (const char* line : {R"({"picture":{"width":0,"height":10,"png":false,"bytes":"AAAA"}})",
                             R"({"picture":{"width":10,"height":10,"png":false,"bytes":"!!"}})",
                             R"({"picture":{"width":10,"height":10,"bytes":"AAAA"}})",
                             R"({"picture":{"width":10,"height":10,"png":false,"bytes":"AAAA","whole":{"width":0,"height":10}}})",
                             R"({"picture":{"width":10,"height":10,"png":false,"bytes":"AAAA","whole":[20,20]}})",
                             R"({"preview":null})", "nonsense"})
        EXPECT_FALSE(PictureLine::parseAnswer(line)) << line;
}

}  // namespace
