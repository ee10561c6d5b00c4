#pragma once
#include "Common/Tasks.h"
#include "WendleCore/Board/Board.h"
#include "WendleCore/Handoff/HandoffFile.h"
#include "WendleCore/Store/Storage.h"
#include "WendleModel/FeatureHost.h"
#include "WendleModel/Handoff/HandoffReach.h"
#include "WendleModel/Handoff/Outgoing.h"
#include "WendleModel/PieceReader.h"
#include "WendleSync/HandoffLock.h"
#include "WendleSync/ShareServer.h"
#include "WendleSync/StopFlag.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QUuid>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace wendle {

class BoardHandoff;

// Sending a project to the user's other computer. The project is frozen here
// with the away mark, every media file it uses is read and sealed in pieces
// twice (once to name the pieces, once to send those the service lacks, each
// piece compared with its first reading), and the sealed package is listed
// for the other computer. However a send ends, the project is either listed
// and away, or editable here again with the reason in `problem`; a send
// cannot be stopped by the user once it runs, only by quitting, which lets
// the project stay here.
//
// The bookkeeping lives on the GUI thread; pieces are read on the piece pool
// (PieceReader::pool, one at a time per send), service calls run on the share
// pool with at most Handoff::lanes piece uploads in flight, each owning its
// sealed bytes. Memory: those uploads and the one piece being read.
class ProjectSend final : public QObject {
    Q_OBJECT

public:
    ProjectSend(FeatureHost& host, BoardHandoff& handoff, HandoffReach reach, QObject* parent = nullptr);
    // Running uploads are given up; nothing lands once the send is gone.
    ~ProjectSend() override;

    // Moves the project holding the board. Nothing happens for an unknown
    // board, a project that is away or already moving, or while a send of it
    // is being checked; without a key, with sharing off, or while a client
    // link of the project has a password this computer cannot read, or while
    // the other computer's return of it waits for this one, `problem` says so
    // and nothing is marked. The task ends when the send has (never failed:
    // the outcome is in the boards, handoffProgress and problem).
    Tasks::Task sendToOtherMac(const QUuid& board);

    // The media files of the boards in send order: board by board, its
    // pictures (name order) before its videos (board order), each picture
    // name and video path once; a file that is not there is left out.
    // Touches the disk: off the GUI thread.
    static std::vector<Outgoing> outgoing(const std::vector<Board>& boards, const Storage* store);

    // Quitting: every send under way is given up. A project whose listing
    // was not yet sent is editable again, so that the last save never writes
    // a project away that was not listed; one whose listing call is under way
    // stays away, since the listing may still reach the service and the other
    // computer take it: taking it back then withdraws the listing, or only
    // clears the mark when none arrived. Pieces already sent stay on the
    // service for the next try.
    void letGoForQuit();
    // Set by the board screen: ends any typing, its text kept.
    void setEndTyping(std::function<void()> hook) { endTyping_ = std::move(hook); }

private:
    // One piece read on the pool, with the reader that read it (opened by
    // the first read of a file).
    struct PieceRead {
        std::shared_ptr<PieceReader> reader;
        std::optional<PieceReader::Piece> piece;
        qint64 sealedBytes = 0;
    };
    // The bytes of one spent piece, kept for the next piece to be read into:
    // a piece named in the describing pass, or one whose upload has ended.
    // At most one is kept, so memory stays at the uploads in flight and the
    // piece being read. Used from the piece pool and the share pool.
    class SpareRoom {
    public:
        // Kept when none is kept yet and nothing else holds the bytes.
        void give(QByteArray spent);
        QByteArray take();

    private:
        std::mutex mutex_;
        QByteArray bytes_;
    };
    struct Listing {
        QString box;
        QString label;
        qint64 bytes = 0;
    };
    // One send's state, shared by its landing steps.
    struct Run {
        QUuid project;
        std::optional<HandoffLock> lock;
        ShareServer server;
        bool marked = false;     // the project carries the away mark
        bool listingSent = false;  // the listing's call started: it may reach the service
        bool cancelled = false;  // given up: nothing more lands
        std::vector<Board> boards;
        std::vector<Outgoing> outgoing;
        std::vector<HandoffFile> files;
        std::map<QString, qint64> sizes;  // sealed bytes by piece name
        std::vector<QString> hashes;      // every piece name once, sorted
        std::set<QString> left;           // missing names not yet sent
        std::size_t at = 0;               // the file being read
        std::size_t k = 0;                // the piece of it being read
        std::shared_ptr<PieceReader> reader;
        bool reading = false;
        bool allRead = false;
        std::optional<PieceReader::Piece> waiting;  // read while every lane was busy
        int inFlight = 0;
        qint64 sent = 0;
        std::exception_ptr failure;
        ShareServer::StopBit stopUploads = std::make_shared<std::atomic<bool>>(false);
        std::shared_ptr<StopFlag> stopPauses = std::make_shared<StopFlag>();
        std::shared_ptr<SpareRoom> spare = std::make_shared<SpareRoom>();
        Tasks::Promise ended = Tasks::startedPromise();

        Run(QUuid project, ShareServer server) : project(project), server(std::move(server)) {}
        void stop() const;
    };
    using RunPtr = std::shared_ptr<Run>;
    using Landing = void (ProjectSend::*)(const RunPtr&, const QFuture<PieceRead>&);

    // The checks that need the key (ProjectSend.cpp).
    void lockFetched(const RunPtr& run, const QFuture<std::optional<HandoffLock>>& fetched);
    // The service asked whether the other computer's return of the project
    // waits there: the list of what waits here may be older than it.
    void askForReturn(const RunPtr& run);
    void returnAsked(const RunPtr& run, const QFuture<bool>& asked);
    // Whether the service lists a move of the project from another computer;
    // false too when it cannot be asked. Blocks: off the GUI thread.
    static bool returnWaitsOn(const ShareServer& server, const QUuid& project, const QString& macID);
    // The move refused as one over the waiting return: the project editable
    // here again if it was marked, the reason said, the return looked for.
    void refuseOverReturn(const RunPtr& run);
    void start(const RunPtr& run);
    // The boards of the project, in the order of the boards here.
    std::vector<FeatureHost::BoardHandle> projectBoards(const QUuid& project) const;
    // A board of the project whose client link is on with a password this
    // computer cannot read: moved, it would arrive without it (the package
    // holds the boards as they read here) and the other computer would put
    // the link open to anyone. The first such board; null when none.
    FeatureHost::BoardHandle unreadPassword(const QUuid& project) const;
    void gathered(const RunPtr& run, const QFuture<std::vector<Outgoing>>& found);
    void askMissing(const RunPtr& run);
    void missingAnswered(const RunPtr& run, const QFuture<std::vector<QString>>& asked);
    void makeListing(const RunPtr& run);
    void listingMade(const RunPtr& run, const QFuture<Listing>& made);
    // Once the file holds the project as away.
    void putListing(const RunPtr& run, Listing listing);
    // `put`: false when the listing was not put, a return waiting there.
    void listed(const RunPtr& run, const QFuture<bool>& put);
    // The send failed: the mark cleared, the reason said, the entry gone.
    void fail(const RunPtr& run, std::exception_ptr error);
    void end(const RunPtr& run);
    bool current(const RunPtr& run) const;

    // The two passes over the pieces (ProjectSendPasses.cpp).
    void readPiece(const RunPtr& run, bool keepSealed, Landing landed);
    void describeFrom(const RunPtr& run);
    void described(const RunPtr& run, const QFuture<PieceRead>& read);
    void uploadFrom(const RunPtr& run);
    void readForUpload(const RunPtr& run, const QFuture<PieceRead>& read);
    void startUpload(const RunPtr& run, PieceReader::Piece piece);
    void uploadLanded(const RunPtr& run, const QFuture<qint64>& upload);
    // An error of the upload pass: the running uploads given up, the send
    // failed once they and the read under way have ended.
    void uploadFailed(const RunPtr& run, std::exception_ptr error);
    void failOnceIdle(const RunPtr& run);

    FeatureHost& host_;
    BoardHandoff& handoff_;
    HandoffReach reach_;
    std::function<void()> endTyping_;
    std::map<QUuid, RunPtr> runs_;  // by project: the sends being checked or under way
};

}  // namespace wendle
