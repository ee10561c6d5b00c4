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
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace DocumentProbe {

namespace {

// A file read whole, and what names it as it was read.
struct ReadFile {
    QByteArray key;
    QByteArray bytes;
};

// The bytes of the regular file open on `fd`; none for another kind of file, an unreadable or a too long one.
std::optional<ReadFile> readRegularFile(int fd) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > DocumentReaderLine::kLongestFile)
        return std::nullopt;
    ReadFile file;
    file.key = QByteArray::number(qulonglong(st.st_dev)) + ':' + QByteArray::number(qulonglong(st.st_ino)) + ':'
               + QByteArray::number(qlonglong(st.st_size)) + ':' + QByteArray::number(qlonglong(st.st_mtim.tv_sec))
               + '.' + QByteArray::number(qlonglong(st.st_mtim.tv_nsec));
    file.bytes.reserve(qsizetype(st.st_size) + 1);
    char chunk[256 * 1024];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, chunk, sizeof chunk, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) return file;
        if (file.bytes.size() + n > DocumentReaderLine::kLongestFile) return std::nullopt;
        file.bytes.append(chunk, qsizetype(n));
        at += n;
    }
}

// The descriptor handed with a request, or -1; any more than one handed at once are closed.
struct Handed {
    std::vector<SafeFiles::Fd> fds;
    int take() {
        if (fds.empty()) return -1;
        const int fd = fds.front().release();
        fds.clear();
        return fd;
    }
};

// Reads what came on `in` into `pending`, the descriptors that came with it into `handed`.
ssize_t receive(int in, QByteArray& pending, Handed& handed) {
    char chunk[4096];
    iovec part{chunk, sizeof chunk};
    alignas(cmsghdr) char control[CMSG_SPACE(4 * sizeof(int))];
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t n = ::recvmsg(in, &message, MSG_CMSG_CLOEXEC);
    // Input that is no socket (a pipe, in a test) carries bytes only.
    const ssize_t got = n < 0 && errno == ENOTSOCK ? ::read(in, chunk, sizeof chunk) : n;
    if (got > 0) pending.append(chunk, qsizetype(got));
    if (n <= 0) return got;
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
        const std::size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t i = 0; i < count; ++i) {
            int fd = -1;
            std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof(int));
            handed.fds.emplace_back(fd);
        }
    }
    return n;
}

// The request's line, up to its line feed; none when `in` closed (`closed`) or the line is too long.
std::optional<QByteArray> requestLine(int in, QByteArray& pending, Handed& handed, bool& closed) {
    constexpr qsizetype kLongestRequest = 64 * 1024;
    for (;;) {
        const qsizetype end = pending.indexOf('\n');
        if (end >= 0) {
            QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            return line;
        }
        if (pending.size() > kLongestRequest) return std::nullopt;
        const ssize_t n = receive(in, pending, handed);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            closed = n == 0 && pending.isEmpty();
            return std::nullopt;
        }
    }
}

}  // namespace

std::optional<QString> text(int fd, const QString& name) {
    const QString type = QFileInfo(name).suffix().toLower();
    const auto file = readRegularFile(fd);
    if (!file) return std::nullopt;
    if (type == u"doc") return AntiwordText::read(file->bytes);
    if (type == u"pdf") return PdfReading::text(file->key, file->bytes);
    if (type == u"rtf" || type == u"rtfd") return RtfText::read(file->bytes);
    if (type == u"docx") return ZipXmlText::read(file->bytes, ZipXmlText::Format::docx);
    if (type == u"odt") return ZipXmlText::read(file->bytes, ZipXmlText::Format::odt);
    return std::nullopt;
}

std::optional<DocumentReaderLine::Pages> pages(int fd) {
    const auto file = readRegularFile(fd);
    if (!file) return std::nullopt;
    return PdfReading::pages(file->key, file->bytes);
}

std::optional<QImage> page(int fd, int index, int width) {
    const auto file = readRegularFile(fd);
    if (!file) return std::nullopt;
    return PdfReading::page(file->key, file->bytes, index, width);
}

std::optional<QString> text(const QString& path) {
    const SafeFiles::Fd fd = DocumentReaderLine::openDocument({DocumentReaderLine::Request::Kind::text, path});
    return text(fd.get(), path);
}

std::optional<DocumentReaderLine::Pages> pages(const QString& path) {
    return pages(DocumentReaderLine::openDocument({DocumentReaderLine::Request::Kind::pages, path}).get());
}

std::optional<QImage> page(const QString& path, int index, int width) {
    return page(DocumentReaderLine::openDocument({DocumentReaderLine::Request::Kind::page, path}).get(), index, width);
}

int serve(int in, int out) {
    using DocumentReaderLine::Request;
    if (!HelperSide::writeAll(out, DocumentReaderLine::readyLine())) return 1;
    QByteArray pending;
    Handed handed;
    for (;;) {
        bool closed = false;
        const auto line = requestLine(in, pending, handed, closed);
        if (!line) return closed ? 0 : 1;  // closed: veskar is done with this helper
        const auto request = DocumentReaderLine::parseRequest(*line);
        if (!request) return 1;
        // The request's path only names the document's kind: the helper reads
        // the file handed with it, and no other (none without one).
        const SafeFiles::Fd document(handed.take());
        QByteArray answer;
        switch (request->kind) {
        case Request::Kind::text:
            answer = DocumentReaderLine::textAnswer(text(document.get(), request->path));
            break;
        case Request::Kind::pages:
            answer = DocumentReaderLine::pagesAnswer(pages(document.get()));
            break;
        case Request::Kind::page:
            answer = DocumentReaderLine::pageAnswer(page(document.get(), request->index, request->width));
            break;
        }
        if (!HelperSide::writeAll(out, answer)) return 1;
    }
}

}  // namespace DocumentProbe
