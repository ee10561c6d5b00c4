#include "WendleDocumentReader/DocumentProbe.h"

#include "Common/HelperSide.h"
#include "Common/SafeFiles.h"
#include "WendleDocumentReader/AntiwordText.h"
#include "WendleDocumentReader/PdfReading.h"
#include "WendleDocumentReader/RtfText.h"
#include "WendleDocumentReader/ZipXmlText.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DocumentProbe {

namespace {

// A file read whole, and what names it as it was read.
struct ReadFile {
    QByteArray key;
    QByteArray bytes;
};

// The regular file's bytes; none for another kind of file, an unreadable or a too long one.
std::optional<ReadFile> readRegularFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    SafeFiles::Opened opened = SafeFiles::openForReading(AT_FDCWD, name.constData(), {SafeFiles::Links::follow});
    if (!opened.fd.ok()) return std::nullopt;
    struct stat st {};
    if (::fstat(opened.fd.get(), &st) != 0 || st.st_size > DocumentReaderLine::kLongestFile) return std::nullopt;
    ReadFile file;
    file.key = name + '\0' + QByteArray::number(qulonglong(st.st_dev)) + ':' + QByteArray::number(qulonglong(st.st_ino))
               + ':' + QByteArray::number(qlonglong(st.st_size)) + ':' + QByteArray::number(qlonglong(st.st_mtim.tv_sec))
               + '.' + QByteArray::number(qlonglong(st.st_mtim.tv_nsec));
    file.bytes.reserve(qsizetype(st.st_size) + 1);
    char chunk[256 * 1024];
    for (;;) {
        const ssize_t n = ::read(opened.fd.get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) return file;
        if (file.bytes.size() + n > DocumentReaderLine::kLongestFile) return std::nullopt;
        file.bytes.append(chunk, qsizetype(n));
    }
}

bool isRegularDocument(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    return SafeFiles::openForReading(AT_FDCWD, name.constData(), {SafeFiles::Links::follow}).fd.ok();
}

// The request's line, up to its line feed; none when `in` closed (`closed`) or the line is too long.
std::optional<QByteArray> requestLine(int in, QByteArray& pending, bool& closed) {
    constexpr qsizetype kLongestRequest = 64 * 1024;
    for (;;) {
        const qsizetype end = pending.indexOf('\n');
        if (end >= 0) {
            QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            return line;
        }
        if (pending.size() > kLongestRequest) return std::nullopt;
        char chunk[4096];
        const ssize_t n = ::read(in, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            closed = n == 0 && pending.isEmpty();
            return std::nullopt;
        }
        pending.append(chunk, qsizetype(n));
    }
}

}  // namespace

std::optional<QString> text(const QString& path) {
    const QString type = QFileInfo(path).suffix().toLower();
    if (type == u"doc") return isRegularDocument(path) ? AntiwordText::read(path) : std::nullopt;
    const auto file = readRegularFile(type == u"rtfd" ? path + QStringLiteral("/TXT.rtf") : path);
    if (!file) return std::nullopt;
    if (type == u"pdf") return PdfReading::text(file->key, file->bytes);
    if (type == u"rtf" || type == u"rtfd") return RtfText::read(file->bytes);
    if (type == u"docx") return ZipXmlText::read(file->bytes, ZipXmlText::Format::docx);
    if (type == u"odt") return ZipXmlText::read(file->bytes, ZipXmlText::Format::odt);
    return std::nullopt;
}

std::optional<DocumentReaderLine::Pages> pages(const QString& path) {
    const auto file = readRegularFile(path);
    if (!file) return std::nullopt;
    return PdfReading::pages(file->key, file->bytes);
}

std::optional<QImage> page(const QString& path, int index, int width) {
    const auto file = readRegularFile(path);
    if (!file) return std::nullopt;
    return PdfReading::page(file->key, file->bytes, index, width);
}

int serve(int in, int out) {
    using DocumentReaderLine::Request;
    if (!HelperSide::writeAll(out, DocumentReaderLine::readyLine())) return 1;
    QByteArray pending;
    for (;;) {
        bool closed = false;
        const auto line = requestLine(in, pending, closed);
        if (!line) return closed ? 0 : 1;  // closed: veskar is done with this helper
        const auto request = DocumentReaderLine::parseRequest(*line);
        if (!request) return 1;
        QByteArray answer;
        switch (request->kind) {
        case Request::Kind::text:
            answer = DocumentReaderLine::textAnswer(text(request->path));
            break;
        case Request::Kind::pages:
            answer = DocumentReaderLine::pagesAnswer(pages(request->path));
            break;
        case Request::Kind::page:
            answer = DocumentReaderLine::pageAnswer(page(request->path, request->index, request->width));
            break;
        }
        if (!HelperSide::writeAll(out, answer)) return 1;
    }
}

}  // namespace DocumentProbe
