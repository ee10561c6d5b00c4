#pragma once
#include "Common/SafeFiles.h"
#include "WendleSync/HandoffLock.h"

#include <QByteArray>
#include <QString>
#include <QThreadPool>
#include <QtGlobal>
#include <optional>

namespace wendle {

// Reads one media file of a project being moved to the other computer, start
// to end, in pieces of Handoff::pieceSize plain bytes, each sealed with the
// handoff lock and named by the hash of its box. A file is never held whole:
// one piece at a time. The file is opened without following a link in its
// place and only when it is a regular file, so a FIFO or a device put where a
// video was can never stall the reading thread. The file closes with the
// reader.
//
// A reader is used by one thread at a time (the piece pool's task of the
// moment); next() blocks on the disk, never call it on the GUI thread.
class PieceReader {
public:
    struct Piece {
        QByteArray sealed;  // the box: HandoffLock::seal of the plain bytes
        QString name;       // HandoffLock::hash of the box
        qint64 plain = 0;   // plain bytes in it
    };

    // Throws HandoffProblem unreadable, naming the file, when it cannot be
    // opened for whatever reason.
    PieceReader(const QString& path, HandoffLock lock);
    PieceReader(const PieceReader&) = delete;
    PieceReader& operator=(const PieceReader&) = delete;

    // The next piece, none at the end of the file. A read error throws
    // std::system_error, a sealing error the lock's own. `room`: the bytes of
    // a piece already spent, which the next piece is read into when nothing
    // else holds them and they are big enough, so that a send of many pieces
    // does not take fresh memory from the system for each one.
    std::optional<Piece> next(QByteArray room = QByteArray());
    // Plain bytes read so far; after the last piece, the file's size.
    qint64 size() const { return size_; }
    const QString& path() const { return path_; }

    // The pool the pieces of every move are read and sealed on: low priority,
    // so a move never crowds out the rest of the program.
    static QThreadPool& pool();

private:
    QString path_;
    HandoffLock lock_;
    SafeFiles::Fd fd_;
    qint64 size_ = 0;
};

}  // namespace wendle
