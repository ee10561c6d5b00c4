#include "WendleModel/PieceReader.h"

#include "WendleCore/Handoff/Handoff.h"
#include "WendleModel/Handoff/HandoffProblem.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace wendle {

PieceReader::PieceReader(const QString& path, HandoffLock lock) : path_(path), lock_(std::move(lock)) {
    SafeFiles::Opened opened = SafeFiles::openForReading(AT_FDCWD, QFile::encodeName(path).constData());
    if (opened.error != 0) throw HandoffProblem(HandoffProblem::Kind::unreadable, QFileInfo(path).fileName());
    fd_ = std::move(opened.fd);
}

std::optional<PieceReader::Piece> PieceReader::next(QByteArray room) {
    // Read after room for the seal's nonce and before room for its tag, so
    // that the piece is sealed in the bytes it was read into. Every byte of
    // the piece is written below, whatever the room held before.
    constexpr qsizetype front = HandoffLock::kNonceBytes;
    const auto most = static_cast<qsizetype>(Handoff::pieceSize);
    const qsizetype whole = HandoffLock::kOverhead + most;
    QByteArray piece = std::move(room);
    if (piece.capacity() >= whole && piece.isDetached()) piece.resize(whole);
    else piece = QByteArray(whole, Qt::Uninitialized);
    char* plain = piece.data() + front;
    qsizetype filled = 0;
    // A read may give less than asked for long before the end: go on until
    // the piece is full or the file says there is no more.
    while (filled < most) {
        const ssize_t n = ::read(fd_.get(), plain + filled, static_cast<size_t>(most - filled));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "reading " + QFile::encodeName(path_).toStdString());
        }
        if (n == 0) break;
        filled += n;
    }
    if (filled == 0) return std::nullopt;
    piece.truncate(HandoffLock::kOverhead + filled);
    size_ += filled;
    Piece out;
    out.sealed = lock_.sealInPlace(std::move(piece));
    out.name = HandoffLock::hash(out.sealed);
    out.plain = filled;
    return out;
}

QThreadPool& PieceReader::pool() {
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;  // lives to the end of the process, like the share pool
        made->setMaxThreadCount(2);
        made->setThreadPriority(QThread::LowPriority);
        return made;
    }();
    return *pool;
}

}  // namespace wendle
