// A clip's text: its files as long Base64 strings read back exactly, and
// written in place in the JSON kit's text.
#include "ClipboardTest.h"

#include "Support/HostileJson.h"

using namespace wendle;
using namespace WendleHarness;

// A clip's files travel as long Base64 strings, which the reader sets aside
// while it parses: they come back exactly wherever they stand (a card's text
// too), a key of the same letters stays a key, text that looks like the
// stand-in is only text, and damaged clips around them are still refused.
TEST(CardClipTest, LongStringsComeBackExactlyAndDamageIsStillRefused) {
    CardClip sample;
    sample.board = id(1);
    QByteArray file(3100, Qt::Uninitialized);
    for (int i = 0; i < file.size(); ++i) file[i] = char(i * 37 % 256);
    const QString name = QString(4100, u'B');
    FreeCard picture(id(610), FreeKind::image, 0, 0);
    picture.media = MediaItem(id(500), name, 1.5, std::nullopt, false);
    FreeCard words = note(1, QString(4100, u'A') + "==", QString(QChar(0)) + "123:0");
    sample.cards = {words, picture};
    sample.media = {{name, file}};
    const std::optional<QByteArray> bytes = sample.encode();
    ASSERT_TRUE(bytes);
    const std::optional<CardClip> back = CardClip::decode(*bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, sample);

    const auto json = JsonKit::parse(bytes->toStdString());
    ASSERT_TRUE(json);
    int truncations = 0;
    for (const HostileJson::Case& c : HostileJson::cases(*json)) {
        // Every 151st cut is enough to cross each long string many times.
        if (c.kind == HostileJson::Kind::truncated && truncations++ % 151 != 0) continue;
        const std::optional<CardClip> clip = CardClip::decode(QByteArray::fromStdString(c.text));
        // Only valid JSON reads, and what reads is read again the same.
        if (clip) {
            EXPECT_TRUE(JsonKit::parse(c.text)) << c.describe();
            EXPECT_EQ(CardClip::decode(*clip->encode()), clip) << c.describe();
        }
    }
}

// The files are written straight into the clip's text, after the rest: the
// text stays what the JSON kit writes for the whole record (dumped again
// unchanged), with each file in standard Base64 under its name, names that
// need escaping and files of every length to 3 mod 3 included.
TEST(CardClipTest, FilesWrittenInPlaceKeepTheKitsText) {
    CardClip sample;
    sample.board = id(1);
    sample.cards = {note(1, "Title \"quoted\"", "Line\nand \\ more")};
    const std::vector<QString> names = {"a.jpg", "b \"c\" \\ d.jpg", QString::fromUtf8("\xc3\xa9t\xc3\xa9\t.jpg"), "e.png", "f"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        QByteArray file(int(i * 7 % 5), Qt::Uninitialized);
        for (int k = 0; k < file.size(); ++k) file[k] = char(200 + k * 13 + int(i));
        sample.media[names[i]] = file;
    }
    for (const bool withFiles : {true, false}) {
        SCOPED_TRACE(withFiles);
        CardClip clip = sample;
        if (!withFiles) clip.media.clear();
        const std::optional<QByteArray> bytes = clip.encode();
        ASSERT_TRUE(bytes);
        const auto json = JsonKit::parse(bytes->toStdString());
        ASSERT_TRUE(json);
        EXPECT_EQ(QByteArray::fromStdString(*JsonKit::dump(*json, JsonKit::Layout::compact, JsonKit::Keys::asWritten)),
                  *bytes);
        std::map<QString, QByteArray> files;
        for (auto it = json->at("media").begin(); it != json->at("media").end(); ++it)
            files[QString::fromStdString(it.key())] = QByteArray::fromStdString(it.value().get<std::string>());
        EXPECT_EQ(clip.encodedSize(), bytes->size()) << "the size is known before encoding";
        for (auto& [name, file] : clip.media) file = file.toBase64();
        EXPECT_EQ(files, clip.media);
    }
    // With files not read yet, by their sizes: the size the clip takes once it carries them.
    CardClip without = sample;
    std::map<QString, qint64> sizes;
    for (const auto& [name, file] : sample.media) sizes[name] = file.size();
    without.media.erase(names[0]);
    without.media.erase(names[1]);
    EXPECT_EQ(without.encodedSize(sizes), sample.encode()->size());
    // Its things without the files: what it takes with no file carried.
    CardClip bare = sample;
    bare.media.clear();
    EXPECT_EQ(sample.thingsSize(), bare.encode()->size());
}
