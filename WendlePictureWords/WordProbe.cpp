#include "Common/HelperSide.h"
#include "WendleMedia/OutsidePicture.h"
#include "WendlePictureWords/WordProbe.h"
#include "WendlePictureWords/PictureWordsLine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLocale>
#include <QStringList>

#include <tesseract/baseapi.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <unistd.h>

namespace WordProbe {

namespace {

// The most one decoded picture may take, in megabytes.
constexpr int kAllocationLimitMB = 256;
// CPU time one picture may use before the kernel ends this helper.
constexpr rlim_t kCpuSecondsPerPicture = 25;
constexpr const char* kModelFolder = "/usr/share/tesseract-ocr/5/tessdata";

std::unique_ptr<tesseract::TessBaseAPI>& recogniser() {
    static std::unique_ptr<tesseract::TessBaseAPI> api;
    return api;
}

QString modelFolder() {
    const QByteArray given = qgetenv("TESSDATA_PREFIX");
    return given.isEmpty() ? QString::fromLatin1(kModelFolder) : QFile::decodeName(given);
}

}  // namespace

QByteArray languages(const QString& folder, const QLocale& locale) {
    QByteArray out = "eng";
    // Tesseract names its models by the three-letter code, mostly the
    // terminological one ("deu") but the bibliographic one for Chinese ("chi").
    QStringList codes;
    for (const QLocale::LanguageCodeType type : {QLocale::ISO639Part2T, QLocale::ISO639Part2B}) {
        const QString code = QLocale::languageToCode(locale.language(), type);
        if (code.size() == 3 && code != QLatin1String("eng") && !codes.contains(code)) codes << code;
    }
    const QDir models(folder);
    for (const QString& code : codes) {
        // The language's own model, then its split ones (scripts, writing directions).
        const QString ending = QStringLiteral(".traineddata");
        if (models.exists(code + ending)) out += '+' + code.toLatin1();
        const QStringList split = models.entryList({code + u'_' + u'*' + ending}, QDir::Files | QDir::Readable, QDir::Name);
        for (const QString& name : split) out += '+' + name.chopped(ending.size()).toLatin1();
    }
    return out;
}

namespace {

// The picture's CPU time starts now: the limit is what this helper has used so far plus one picture's worth.
void limitCpuForOnePicture() {
    rusage used{};
    if (::getrusage(RUSAGE_SELF, &used) != 0) return;
    HelperSide::limit(RLIMIT_CPU, rlim_t(used.ru_utime.tv_sec + used.ru_stime.tv_sec) + kCpuSecondsPerPicture);
}

// Read as every picture from outside is: pixels only, never a drawing, which
// could name any file of this computer to draw in.
QImage decode(const QByteArray& picture) {
    wendle::OutsidePicture outside(picture);
    QImageReader& reader = outside.reader();
    reader.setAllocationLimit(kAllocationLimitMB);
    reader.setAutoTransform(true);
    return reader.read();
}

bool readAll(int in, char* into, qint64 length) {
    qint64 got = 0;
    while (got < length) {
        const ssize_t n = ::read(in, into + got, size_t(length - got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += n;
    }
    return true;
}

// The request's first line, byte by byte so nothing of the picture is taken.
std::optional<QByteArray> lengthLine(int in, bool& closed) {
    QByteArray line;
    for (;;) {
        char c;
        const ssize_t n = ::read(in, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            closed = n == 0 && line.isEmpty();
            return std::nullopt;
        }
        if (c == '\n') return line;
        line.append(c);
        if (line.size() > 16) return std::nullopt;
    }
}

}  // namespace

bool setUp() {
    const QString folder = modelFolder();
    auto api = std::make_unique<tesseract::TessBaseAPI>();
    // Dictionary correction off: these can be set only while loading.
    std::vector<std::string> names{"load_system_dawg", "load_freq_dawg"};
    std::vector<std::string> values{"0", "0"};
    const QByteArray path = QFile::encodeName(folder);
    if (api->Init(path.constData(), languages(folder, QLocale::system()).constData(), tesseract::OEM_LSTM_ONLY, nullptr, 0, &names,
                  &values, false) != 0)
        return false;
    api->SetPageSegMode(tesseract::PSM_AUTO);
    // Pictures carry no trustworthy resolution; and the recogniser's notes go nowhere.
    api->SetVariable("user_defined_dpi", "300");
    api->SetVariable("debug_file", "/dev/null");
    recogniser() = std::move(api);
    return true;
}

QString read(const QByteArray& picture) {
    auto& api = recogniser();
    if (!api) return {};
    const QImage decoded = decode(picture);
    if (decoded.isNull()) return {};
    const QImage image = decoded.convertToFormat(QImage::Format_RGB888);
    api->SetImage(image.constBits(), image.width(), image.height(), 3, int(image.bytesPerLine()));
    std::unique_ptr<char[]> text(api->GetUTF8Text());
    api->Clear();
    if (!text) return {};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(text.get()).split(u'\n')) {
        const QString simple = line.simplified();
        if (!simple.isEmpty()) lines << simple;
    }
    return lines.join(u' ');
}

int serve(int in, int out) {
    if (!HelperSide::writeAll(out, PictureWordsLine::readyLine())) return 1;
    for (;;) {
        bool closed = false;
        const auto line = lengthLine(in, closed);
        if (!line) return closed ? 0 : 1;  // closed: veskar is done with this helper
        const auto length = PictureWordsLine::parseLength(*line);
        if (!length) return 1;
        QByteArray picture(*length, Qt::Uninitialized);
        if (!readAll(in, picture.data(), *length)) return 1;
        limitCpuForOnePicture();
        if (!HelperSide::writeAll(out, PictureWordsLine::answerLine(read(picture)))) return 1;
    }
}

}  // namespace WordProbe
