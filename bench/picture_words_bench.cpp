// Words in pictures: 40 pictures read through the helper copies (as the
// planning model reads them, one after the other), against Tesseract in this
// process on the same bytes (goal: at most 1.2 times that). Release build;
// prints both, the seconds a picture and the ratio.
#include "WendleModel/Pictures/HelperWordReader.h"
#include "WendlePictureWords/WordProbe.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

using namespace wendle;

namespace {

constexpr int kPictures = 40;

QByteArray picture(int n) {
    QImage image(1200, 800, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(40);
    p.setFont(font);
    p.setPen(Qt::black);
    for (int line = 0; line < 6; ++line)
        p.drawText(60, 120 + line * 110, QStringLiteral("INVOICE %1 line %2: two coffees, one tea").arg(n).arg(line));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    // Both sides read with one OpenMP thread, as the helper does; the library
    // reads the limit when it loads, so start again with it set.
    const char* threads = std::getenv("OMP_THREAD_LIMIT");
    if (!threads || std::strcmp(threads, "1") != 0) {
        ::setenv("OMP_THREAD_LIMIT", "1", 1);
        ::execv("/proc/self/exe", argv);
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::vector<QByteArray> pictures;
    for (int n = 0; n < kPictures; ++n) pictures.push_back(picture(n));

    if (!WordProbe::setUp()) {
        std::printf("picture words: no Tesseract model could be loaded\n");
        return 1;
    }
    std::size_t inProcessLetters = 0;
    QElapsedTimer clock;
    clock.start();
    for (const QByteArray& bytes : pictures) inProcessLetters += std::size_t(WordProbe::read(bytes).size());
    const double inProcess = clock.nsecsElapsed() / 1e9;

    HelperWordReader reader(HelperWordReader::programPath());
    reader.read(pictures.front());  // the copy loads its model before the timing starts
    std::size_t helperLetters = 0;
    clock.restart();
    for (const QByteArray& bytes : pictures) helperLetters += std::size_t(reader.read(bytes).size());
    const double helpers = clock.nsecsElapsed() / 1e9;

    std::printf("words in %d pictures through the reader copies: %.2f s (%.3f s a picture); Tesseract in this process "
                "%.2f s (%.3f s a picture); ratio %.2f (goal <= 1.2); letters read %zu and %zu\n",
                kPictures, helpers, helpers / kPictures, inProcess, inProcess / kPictures, helpers / inProcess,
                helperLetters, inProcessLetters);
    return helperLetters == 0 ? 1 : 0;
}
