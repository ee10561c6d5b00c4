#include "Support/SpecialFiles.h"

#include "WendleCore/Handoff/Handoff.h"
#include "WendleModel/Handoff/HandoffProblem.h"
#include "WendleModel/PieceReader.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

using namespace wendle;

namespace {

const HandoffLock pieceTestLock(QStringLiteral("the key of both test computers"));

QByteArray pieceTestBytes(qint64 size) {
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 7 + i / 4096) & 0xFF);
    return bytes;
}

}  // namespace

TEST(PieceReader, CutsAFileIntoSealedNamedPiecesOfTheHandoffSize) {
    QTemporaryDir dir;
    const struct {
        const char* what;
        qint64 size;
        std::vector<qint64> pieces;
    } cases[] = {
        {"an empty file", 0, {}},
        {"one byte", 1, {1}},
        {"exactly one piece", Handoff::pieceSize, {Handoff::pieceSize}},
        {"one byte over", Handoff::pieceSize + 1, {Handoff::pieceSize, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = pieceTestBytes(c.size);
        const QString path = dir.filePath(QString::fromUtf8(c.what));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();

        PieceReader reader(path, pieceTestLock);
        QByteArray back;
        std::vector<qint64> counts;
        while (const std::optional<PieceReader::Piece> piece = reader.next()) {
            counts.push_back(piece->plain);
            EXPECT_EQ(piece->name, HandoffLock::hash(piece->sealed));
            const QByteArray plain = pieceTestLock.open(piece->sealed);
            EXPECT_EQ(plain.size(), piece->plain);
            back += plain;
        }
        EXPECT_EQ(counts, c.pieces);
        EXPECT_EQ(back, bytes);
        EXPECT_EQ(reader.size(), c.size);
        EXPECT_FALSE(reader.next());  // the end stays the end
    }
}

TEST(PieceReader, EqualPlainPiecesGetEqualNames) {
    QTemporaryDir dir;
    const QByteArray half = pieceTestBytes(Handoff::pieceSize);
    QFile f(dir.filePath(QStringLiteral("twice")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(half + half);
    f.close();
    PieceReader reader(f.fileName(), pieceTestLock);
    const auto first = reader.next();
    const auto second = reader.next();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->name, second->name);
    // Another key names the same bytes otherwise: the service learns nothing across users.
    PieceReader other(f.fileName(), HandoffLock(QStringLiteral("someone else's key")));
    EXPECT_NE(other.next()->name, first->name);
}

// A piece read into the bytes of one already spent is the piece a fresh read
// gives; bytes still held elsewhere (an upload still sending them) are never
// written over, and room too small is not used.
TEST(PieceReader, APieceReadIntoSpentRoomIsThePieceAFreshReadGives) {
    QTemporaryDir dir;
    const QByteArray bytes = pieceTestBytes(2 * Handoff::pieceSize + 5);
    QFile f(dir.filePath(QStringLiteral("clip.mov")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    std::vector<PieceReader::Piece> fresh;
    PieceReader plain(f.fileName(), pieceTestLock);
    while (auto piece = plain.next()) fresh.push_back(std::move(*piece));
    ASSERT_EQ(fresh.size(), 3U);

    const struct {
        const char* what;
        bool stillHeld;
        qsizetype roomSize;
    } cases[] = {
        {"spent room", false, HandoffLock::kOverhead + qsizetype(Handoff::pieceSize)},
        {"room still being sent", true, HandoffLock::kOverhead + qsizetype(Handoff::pieceSize)},
        {"room too small", false, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray room(c.roomSize, 'x');
        const QByteArray held = c.stillHeld ? room : QByteArray();
        const QByteArray heldBefore(held.constData(), held.size());  // a copy of its own
        // Twice: the second reading starts in the room of the short last piece.
        for (int round = 0; round < 2; ++round) {
            PieceReader reader(f.fileName(), pieceTestLock);
            for (const PieceReader::Piece& want : fresh) {
                const std::optional<PieceReader::Piece> piece = reader.next(std::move(room));
                ASSERT_TRUE(piece);
                EXPECT_EQ(piece->sealed, want.sealed);
                EXPECT_EQ(piece->name, want.name);
                EXPECT_EQ(piece->plain, want.plain);
                room = piece->sealed;  // given back as the next piece's room
            }
            EXPECT_FALSE(reader.next());
        }
        EXPECT_EQ(held, heldBefore);
    }
}

// Only a regular file in its own place is read: a FIFO or a device in a
// video's place would hold the reading thread for good.
TEST(PieceReader, RefusesWhatIsNotARegularFileNamingIt) {
    QTemporaryDir dir;
    for (const SpecialFiles::Kind kind : SpecialFiles::all) {
        SCOPED_TRACE(SpecialFiles::name(kind));
        const QString path = dir.filePath(QStringLiteral("clip-%1.mov").arg(SpecialFiles::name(kind)));
        ASSERT_TRUE(SpecialFiles::make(path, kind));
        const SpecialFiles::Unstaller unstaller(path);
        try {
            PieceReader reader(path, pieceTestLock);
            ADD_FAILURE() << "opened";
        } catch (const HandoffProblem& p) {
            EXPECT_EQ(p, HandoffProblem(HandoffProblem::Kind::unreadable, QFileInfo(path).fileName()));
        }
        EXPECT_FALSE(unstaller.wasNeeded());
    }
    try {
        PieceReader reader(dir.filePath(QStringLiteral("gone.mov")), pieceTestLock);
        ADD_FAILURE() << "opened";
    } catch (const HandoffProblem& p) {
        EXPECT_EQ(p, HandoffProblem(HandoffProblem::Kind::unreadable, QStringLiteral("gone.mov")));
    }
}
