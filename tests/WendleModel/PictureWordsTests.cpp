#include "Harness.h"
#include "WendleModel/Pictures/HelperWordReader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace wendle;
using namespace WendleHarness;

namespace {

QByteArray wordsEncoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage drawnWords(const QString& words) {
    QImage image(900, 220, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(72);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(image.rect(), Qt::AlignCenter, words);
    return image;
}

quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A small PNG whose header claims 60000 × 60000 pixels.
QByteArray wordsDecompressionBomb() {
    QByteArray png = wordsEncoded(QImage(1, 1, QImage::Format_RGB32), "PNG");
    // Signature (8), then the IHDR chunk: length (4), "IHDR" (4), width, height, ...
    qToBigEndian<quint32>(60000, png.data() + 16);
    qToBigEndian<quint32>(60000, png.data() + 20);
    qToBigEndian<quint32>(crc32(png.mid(12, 17)), png.data() + 29);
    return png;
}

// A stand-in reader program: ready at once; for each picture it answers
// {"words": the picture's bytes}, except that it crashes on bytes holding
// "crash", never answers bytes holding "hang", and answers 30,000 letters for
// "long". Each picture it is given is added to `log`, after `pause` seconds.
struct StandIn {
    QTemporaryDir dir;
    QString program = dir.filePath(QStringLiteral("stand-in"));
    QString log = dir.filePath(QStringLiteral("pictures.log"));

    explicit StandIn(double pause = 0) {
        QFile f(program);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/bash\n"
                "printf '%s\\n' '{\"ready\":true}'\n"
                "while IFS= read -r n; do\n"
                "  data=$(head -c \"$n\")\n"
                "  sleep " + QByteArray::number(pause) + "\n"
                "  printf '%s\\n' \"$data\" >> '" + QFile::encodeName(log) + "'\n"
                "  case \"$data\" in\n"
                "    *crash*) kill -SEGV $$ ;;\n"
                "    *hang*) exec sleep 600 ;;\n"
                "    *long*) printf '{\"words\":\"%s\"}\\n' \"$(head -c 30000 /dev/zero | tr '\\0' a)\" ;;\n"
                "    *) printf '{\"words\":\"%s\"}\\n' \"$data\" ;;\n"
                "  esac\n"
                "done\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QStringList pictures() const {
        QFile f(log);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
};

// A reader that holds its first picture until opened and counts the pictures it is given.
class GatedReader final : public PictureWordReader {
public:
    QString read(const QByteArray&) override {
        std::unique_lock lock(mutex_);
        ++reads_;
        turned_.notify_all();
        turned_.wait(lock, [&] { return open_; });
        return QStringLiteral("words");
    }
    bool waitForFirst() {
        std::unique_lock lock(mutex_);
        return turned_.wait_for(lock, std::chrono::minutes(1), [&] { return reads_ > 0; });
    }
    void open() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        turned_.notify_all();
    }
    // Opens the reader a minute from now unless it was opened before: whether it had to.
    bool openedLate() {
        std::unique_lock lock(mutex_);
        if (turned_.wait_for(lock, std::chrono::minutes(1), [&] { return open_; })) return false;
        open_ = true;
        turned_.notify_all();
        return true;
    }
    int reads() {
        const std::lock_guard lock(mutex_);
        return reads_;
    }

private:
    std::mutex mutex_;
    std::condition_variable turned_;
    int reads_ = 0;
    bool open_ = false;
};

// Spins the event loop until `done` or `seconds` passed; the real reader loads its model first.
bool waitUpTo(double seconds, const std::function<bool()>& done) {
    QDeadlineTimer deadline(qint64(seconds * 1000));
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class PictureWordsTest : public ModelTest {
protected:
    // Board 1 with an image card for each picture (stored under the names given)
    // and a loop picture; the file names by what was stored.
    std::map<QString, QString> storeBoard(const std::vector<std::pair<QString, QByteArray>>& pictures,
                                          const QStringList& missing = {}) {
        const auto storage = openStore();
        std::map<QString, QString> names;
        Board b = board(1);
        int n = 100;
        const auto addCard = [&](const QString& file, bool loop) {
            MediaItem item(id(n), file, 1, std::nullopt, loop);
            b.free.push_back(FreeCard(id(n + 1), FreeKind::image, n * 10, 0, 200, {}, {}, {}, {}, item));
            n += 2;
        };
        for (const auto& [label, bytes] : pictures) {
            names[label] = storage->saveMedia(bytes, label.section(u'.', -1));
            addCard(names[label], label.startsWith(QLatin1String("loop")));
        }
        for (const QString& name : missing) addCard(name, false);
        storeBoards({b});
        return names;
    }

    WendleModel& modelReadingWith(std::shared_ptr<PictureWordReader> reader) {
        store = openStore();
        WendleModel::Setup s = setup();
        s.pictureWords = std::move(reader);
        model = std::make_unique<WendleModel>(store, std::move(s));
        return *model;
    }
};

TEST_F(PictureWordsTest, TheHelperReadsWordsAndNothingFromBadPictures) {
    const QImage invoice = drawnWords(QStringLiteral("INVOICE 2025"));
    const QByteArray jpeg = wordsEncoded(invoice, "JPEG");
    const auto names = storeBoard({{QStringLiteral("invoice.png"), wordsEncoded(invoice, "PNG")},
                                   {QStringLiteral("loop.gif"), wordsEncoded(invoice, "GIF")},
                                   {QStringLiteral("truncated.jpg"), jpeg.left(400)},
                                   {QStringLiteral("bomb.png"), wordsDecompressionBomb()}},
                                  {QStringLiteral("gone.jpg")});
    WendleModel& m = modelReadingWith(std::make_shared<HelperWordReader>(HelperWordReader::programPath(), 60));
    m.search().readPictureWords(id(1));
    ASSERT_TRUE(waitUpTo(120, [&] { return m.search().pictureWords().size() == 4; }));

    const auto& words = m.search().pictureWords();
    EXPECT_TRUE(words.at(names.at(QStringLiteral("invoice.png"))).contains(QLatin1String("INVOICE")))
        << words.at(names.at(QStringLiteral("invoice.png"))).toStdString();
    EXPECT_FALSE(words.contains(names.at(QStringLiteral("loop.gif"))));
    EXPECT_EQ(words.at(names.at(QStringLiteral("truncated.jpg"))), QString());
    EXPECT_EQ(words.at(names.at(QStringLiteral("bomb.png"))), QString());
    EXPECT_EQ(words.at(QStringLiteral("gone.jpg")), QString());
}

TEST_F(PictureWordsTest, ACrashOrAHangGivesNoWordsAndTheNextPictureIsRead) {
    StandIn standIn;
    const auto names = storeBoard({{QStringLiteral("a.png"), "crash"},
                                   {QStringLiteral("b.png"), "hang"},
                                   {QStringLiteral("c.png"), "long"},
                                   {QStringLiteral("d.png"), "fine words"}});
    // The limit ends the hang; every other answer comes well within it, however busy the machine.
    auto reader = std::make_shared<HelperWordReader>(standIn.program, 5.0, 1);
    WendleModel& m = modelReadingWith(reader);
    m.search().readPictureWords(id(1));
    ASSERT_TRUE(waitUpTo(120, [&] { return m.search().pictureWords().size() == 4; }));

    const auto& words = m.search().pictureWords();
    EXPECT_EQ(words.at(names.at(QStringLiteral("a.png"))), QString());
    EXPECT_EQ(words.at(names.at(QStringLiteral("b.png"))), QString());
    EXPECT_EQ(words.at(names.at(QStringLiteral("c.png"))), QString(BoardSearch::kMostPictureWords, u'a'));
    EXPECT_EQ(words.at(names.at(QStringLiteral("d.png"))), QStringLiteral("fine words"));
    // The crash and the hang each cost a copy; the pictures after them were read by fresh ones.
    EXPECT_GE(reader->started(), 2);
}

TEST_F(PictureWordsTest, OverlappingOpeningsReadEachPictureOnce) {
    StandIn standIn(0.2);
    storeBoard({{QStringLiteral("a.png"), "one"}, {QStringLiteral("b.png"), "two"}, {QStringLiteral("c.png"), "three"}});
    WendleModel& m = modelReadingWith(std::make_shared<HelperWordReader>(standIn.program, 5.0, 2));
    int announced = 0;
    QObject::connect(&m.search(), &BoardSearch::changed, [&] { ++announced; });
    m.search().readPictureWords(id(1));
    m.search().readPictureWords(id(1));
    ASSERT_TRUE(waitUpTo(30, [&] { return m.search().pictureWords().size() == 3; }));
    m.search().readPictureWords(id(1));  // every picture has its entry: nothing to read
    for (QDeadlineTimer pause(300); !pause.hasExpired();) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QStringList read = standIn.pictures();
    read.sort();
    EXPECT_EQ(read, (QStringList{"one", "three", "two"}));
    EXPECT_EQ(announced, 1);
}

TEST_F(PictureWordsTest, ARunEndsWhenTheModelGoes) {
    storeBoard({{QStringLiteral("a.png"), "one"},
                {QStringLiteral("b.png"), "two"},
                {QStringLiteral("c.png"), "three"},
                {QStringLiteral("d.png"), "four"},
                {QStringLiteral("e.png"), "five"}});
    auto reader = std::make_shared<GatedReader>();
    modelReadingWith(reader).search().readPictureWords(id(1));
    ASSERT_TRUE(reader->waitForFirst());
    // Were the model to wait for the picture being read, the reset would
    // return only once the watchdog opened the reader.
    bool late = false;
    std::thread watchdog([&] { late = reader->openedLate(); });
    model.reset();
    reader->open();
    watchdog.join();
    EXPECT_FALSE(late) << "the model waited for the picture being read";
    // The run lets go of the reader when it ends; the picture being read when the model went is the last one.
    ASSERT_TRUE(waitUpTo(120, [&] { return reader.use_count() == 1; }));
    EXPECT_EQ(reader->reads(), 1);
}

}  // namespace
