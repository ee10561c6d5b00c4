#include "WendleModel/Handoff/ProjectSend.h"

#include "WendleCore/Handoff/Handoff.h"
#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleModel/Handoff/HandoffProblem.h"
#include "WendleModel/Sharing/UploadSet.h"

#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <mutex>
#include <utility>

// The two passes over a send's pieces. The describing pass reads and seals
// every piece of every file to learn their names and sealed sizes, keeping no
// sealed bytes. Once the service has said which names it lacks, the upload
// pass reads again only the files holding a missing piece, compares every
// piece of them with the first pass (a difference, an extra piece or a short
// file means the file changed meanwhile) and sends each missing name once,
// with at most Handoff::lanes uploads in flight; a piece read while every
// lane is busy waits for the next one to finish before the reading goes on.
namespace wendle {

void ProjectSend::SpareRoom::give(QByteArray spent) {
    if (!spent.isDetached()) return;
    const std::lock_guard lock(mutex_);
    if (bytes_.isNull()) bytes_ = std::move(spent);
}

QByteArray ProjectSend::SpareRoom::take() {
    const std::lock_guard lock(mutex_);
    return std::exchange(bytes_, QByteArray());
}

void ProjectSend::readPiece(const RunPtr& run, bool keepSealed, Landing landed) {
    run->reading = true;
    const QFuture<PieceRead> read = QtConcurrent::run(
        &PieceReader::pool(), [reader = run->reader, path = run->outgoing[run->at].path, lock = *run->lock, keepSealed,
                               spare = run->spare]() mutable {
            if (!reader) reader = std::make_shared<PieceReader>(path, std::move(lock));
            PieceRead out{reader, reader->next(spare->take())};
            if (out.piece) {
                out.sealedBytes = out.piece->sealed.size();
                // Named, the piece's bytes are done with in this pass.
                if (!keepSealed) spare->give(std::exchange(out.piece->sealed, QByteArray()));
            }
            return out;
        });
    Tasks::whenFinished<PieceRead>(this, read, [this, run, landed](const QFuture<PieceRead>& f) {
        run->reading = false;
        (this->*landed)(run, f);
    });
}

// ---- The describing pass ----

void ProjectSend::describeFrom(const RunPtr& run) {
    if (run->at >= run->outgoing.size()) return askMissing(run);
    run->reader.reset();
    run->files.push_back(HandoffFile{run->outgoing[run->at].kind, run->outgoing[run->at].name,
                                     run->outgoing[run->at].copy, 0, {}});
    readPiece(run, false, &ProjectSend::described);
}

void ProjectSend::described(const RunPtr& run, const QFuture<PieceRead>& read) {
    if (!current(run)) return;
    PieceRead got;
    try {
        got = read.result();
    } catch (...) {
        return fail(run, ShareWork::caught());
    }
    run->reader = got.reader;
    HandoffFile& file = run->files.back();
    if (!got.piece) {
        file.size = run->reader->size();
        ++run->at;
        return describeFrom(run);
    }
    file.parts.push_back(got.piece->name);
    run->sizes[got.piece->name] = got.sealedBytes;
    readPiece(run, false, &ProjectSend::described);
}

// ---- The upload pass ----

void ProjectSend::uploadFrom(const RunPtr& run) {
    run->reader.reset();
    // A file none of whose pieces is still missing is not read again.
    while (run->at < run->files.size() &&
           std::none_of(run->files[run->at].parts.begin(), run->files[run->at].parts.end(),
                        [&](const QString& name) { return run->left.count(name) > 0; }))
        ++run->at;
    if (run->at >= run->files.size()) {
        run->allRead = true;
        if (run->inFlight == 0) makeListing(run);
        return;
    }
    run->k = 0;
    readPiece(run, true, &ProjectSend::readForUpload);
}

void ProjectSend::readForUpload(const RunPtr& run, const QFuture<PieceRead>& read) {
    if (!current(run)) return;
    if (run->failure) return failOnceIdle(run);
    PieceRead got;
    try {
        got = read.result();
    } catch (...) {
        return uploadFailed(run, ShareWork::caught());
    }
    run->reader = got.reader;
    const std::vector<QString>& parts = run->files[run->at].parts;
    if (!got.piece) {
        if (run->k < parts.size()) return uploadFailed(run, std::make_exception_ptr(HandoffProblem(HandoffProblem::Kind::changed)));
        ++run->at;
        return uploadFrom(run);
    }
    if (run->k >= parts.size() || got.piece->name != parts[run->k])
        return uploadFailed(run, std::make_exception_ptr(HandoffProblem(HandoffProblem::Kind::changed)));
    ++run->k;
    // A name goes once per send, the first time a piece of that name is read.
    if (run->left.erase(got.piece->name)) {
        if (run->inFlight >= Handoff::lanes) {
            run->waiting = std::move(*got.piece);
            return;  // the next upload to finish takes it
        }
        startUpload(run, std::move(*got.piece));
    }
    readPiece(run, true, &ProjectSend::readForUpload);
}

void ProjectSend::startUpload(const RunPtr& run, PieceReader::Piece piece) {
    ++run->inFlight;
    const QFuture<qint64> upload = QtConcurrent::run(
        &ShareWork::servicePool(), [server = run->server, stop = run->stopUploads, spare = run->spare,
                                    sealed = std::move(piece.sealed), name = std::move(piece.name)]() mutable {
            server.putHandoffPart(sealed, name, stop);
            const auto sent = qint64(sealed.size());
            spare->give(std::move(sealed));  // sent: the next piece may be read into it
            return sent;
        });
    Tasks::whenFinished<qint64>(this, upload, [this, run](const QFuture<qint64>& f) { uploadLanded(run, f); });
}

void ProjectSend::uploadLanded(const RunPtr& run, const QFuture<qint64>& upload) {
    --run->inFlight;
    if (!current(run)) return;
    try {
        const qint64 sent = upload.result();
        if (!run->failure) {
            run->sent += sent;
            const auto entry = handoff_.handoffProgress().find(run->project);
            if (entry != handoff_.handoffProgress().end()) {
                SendProgress moved = entry->second;
                moved.done = run->sent;
                handoff_.setHandoffProgress(run->project, moved);
            }
        }
    } catch (...) {
        if (!run->failure) return uploadFailed(run, ShareWork::caught());
    }
    if (run->failure) return failOnceIdle(run);
    if (run->waiting) {
        PieceReader::Piece next = std::move(*run->waiting);
        run->waiting.reset();
        startUpload(run, std::move(next));
        return readPiece(run, true, &ProjectSend::readForUpload);
    }
    if (run->allRead && run->inFlight == 0) makeListing(run);
}

void ProjectSend::uploadFailed(const RunPtr& run, std::exception_ptr error) {
    run->failure = std::move(error);
    run->waiting.reset();
    run->stop();  // the uploads under way give up at once
    failOnceIdle(run);
}

void ProjectSend::failOnceIdle(const RunPtr& run) {
    if (run->inFlight > 0 || run->reading) return;
    fail(run, run->failure);
}

}  // namespace wendle
