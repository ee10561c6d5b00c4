#include "WendleModel/Handoff/ProjectSend.h"

#include "Common/Log.h"
#include "WendleCore/Handoff/HandoffPackage.h"
#include "WendleModel/FeatureHost.h"
#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleModel/Handoff/HandoffFailure.h"
#include "WendleModel/Handoff/HandoffWords.h"
#include "WendleModel/Sharing/BoardSharing.h"
#include "WendleModel/Sharing/UploadSet.h"
#include "WendleModel/WendleLog.h"
#include "WendleModel/WendleWords.h"
#include "WendleSync/HandoffKey.h"
#include "WendleSync/HandoffListing.h"

#include <QDir>
#include <QFileInfo>
#include <QTextBoundaryFinder>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <stdexcept>

// The send itself, step by step: the checks that change nothing, the mark,
// the media gathered, the two passes over the pieces (ProjectSendPasses.cpp),
// the sealed package listed, and the one way every failure ends.
namespace wendle {

namespace {

// The most a listing's sealed package may take, in Base64 characters.
constexpr qsizetype kLargestHandoffBox = 8'000'000;
// A listing's label: the title's first characters, as the user sees them.
constexpr int kHandoffLabelCharacters = 1000;

QString handoffLabelCut(const QString& text, int count) {
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    while (seen < count && graphemes.toNextBoundary() >= 0) ++seen;
    const qsizetype end = graphemes.position();
    return end < 0 ? text : text.left(end);
}

// The file in its place, any kind (a FIFO counts: it is refused when read).
bool handoffFileIsThere(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

}  // namespace

void ProjectSend::Run::stop() const {
    stopUploads->store(true);
    stopPauses->stop();
}

ProjectSend::ProjectSend(FeatureHost& host, BoardHandoff& handoff, HandoffReach reach, QObject* parent)
    : QObject(parent), host_(host), handoff_(handoff), reach_(std::move(reach)) {}

ProjectSend::~ProjectSend() {
    for (const auto& [project, run] : runs_) {
        run->cancelled = true;
        run->stop();
    }
}

Tasks::Task ProjectSend::sendToOtherMac(const QUuid& board) {
    const QUuid project = handoff_.projectID(board);
    const FeatureHost::BoardHandle projectBoard = host_.boardHandle(project);
    if (!projectBoard || projectBoard->away || handoff_.handoffProgress().count(project) || runs_.count(project))
        return Tasks::done();
    auto run = std::make_shared<Run>(project, reach_.shareServer ? reach_.shareServer() : ShareServer(QUrl(), false,
                                                                                                      ShareServer::Transport()));
    runs_[project] = run;
    // The key lives in the keyring, which answers over the session bus.
    const QFuture<std::optional<HandoffLock>> fetched =
        QtConcurrent::run(&ShareWork::servicePool(), [lock = handoff_.lockSource()] { return lock(); });
    Tasks::whenFinished<std::optional<HandoffLock>>(
        this, fetched, [this, run](const QFuture<std::optional<HandoffLock>>& f) { lockFetched(run, f); });
    return run->ended->future();
}

void ProjectSend::lockFetched(const RunPtr& run, const QFuture<std::optional<HandoffLock>>& fetched) {
    if (!current(run)) return;
    bool unreadable = false;
    try {
        run->lock = Tasks::resultOf(fetched);
    } catch (const HandoffKey::Unreadable&) {
        unreadable = true;
    } catch (...) {
        Log::passedOver(lcModel(), QStringLiteral("reading the key for the other computer"));
    }
    // The project may have gone, or started moving, while the key was read.
    const FeatureHost::BoardHandle projectBoard = host_.boardHandle(run->project);
    if (!projectBoard || projectBoard->away || handoff_.handoffProgress().count(run->project)) return end(run);
    if (!run->lock) {
        host_.setProblem(unreadable ? HandoffWords::keyUnreadable()
                                    : HandoffWords::message(HandoffProblem(HandoffProblem::Kind::noKey)));
        return end(run);
    }
    if (!run->server.online()) {
        host_.setProblem(ShareServer::Problem(ShareServer::Problem::Kind::switchedOff).message());
        return end(run);
    }
    if (const FeatureHost::BoardHandle b = unreadPassword(run->project)) {
        handoff_.setPasswordUnread(b->title);
        return end(run);
    }
    // The service keeps one move per project: a listing from here would put
    // the other computer's return out of reach, and taking back what it sent
    // would then give that computer this one's version in place of its own.
    if (handoff_.waiting(run->project)) {
        host_.setProblem(HandoffWords::returnWaiting());
        return end(run);
    }
    askForReturn(run);
}

void ProjectSend::askForReturn(const RunPtr& run) {
    const QFuture<bool> asked =
        QtConcurrent::run(&ShareWork::servicePool(), [server = run->server, project = run->project,
                                                      macID = reach_.macID ? reach_.macID() : QString()] {
            return returnWaitsOn(server, project, macID);
        });
    Tasks::whenFinished<bool>(this, asked, [this, run](const QFuture<bool>& f) { returnAsked(run, f); });
}

bool ProjectSend::returnWaitsOn(const ShareServer& server, const QUuid& project, const QString& macID) {
    try {
        for (const HandoffListing& listing : server.handoffs())
            if (listing.board == project && listing.from != macID) return true;
    } catch (...) {
        // Not told: the send goes on, and its own calls meet what kept the service from answering.
        qCInfo(lcModel).noquote() << "Sending a project: the service's listing was not read -"
                                  << HandoffFailure::logged(std::current_exception());
    }
    return false;
}

void ProjectSend::returnAsked(const RunPtr& run, const QFuture<bool>& asked) {
    if (!current(run)) return;
    // The project may have gone, or started moving, while the service was asked.
    const FeatureHost::BoardHandle projectBoard = host_.boardHandle(run->project);
    if (!projectBoard || projectBoard->away || handoff_.handoffProgress().count(run->project)) return end(run);
    if (asked.result()) return refuseOverReturn(run);
    start(run);
}

void ProjectSend::refuseOverReturn(const RunPtr& run) {
    if (run->marked) {
        handoff_.setAway(run->project, std::nullopt);
        handoff_.setHandoffProgress(run->project, std::nullopt);
    }
    host_.setProblem(HandoffWords::returnWaiting());
    // Offered here to be brought in, as the sentence asks.
    handoff_.checkOtherMac();
    end(run);
}

std::vector<FeatureHost::BoardHandle> ProjectSend::projectBoards(const QUuid& project) const {
    const FeatureHost::Boards& boards = host_.boards();
    const auto links = UndoHistory::parentLinks(boards);
    const std::set<QUuid> ids = UndoHistory::boardIDs(project, links.parents, links.ids);
    std::vector<FeatureHost::BoardHandle> out;
    for (const FeatureHost::BoardHandle& b : boards)
        if (ids.count(b->id)) out.push_back(b);
    return out;
}

FeatureHost::BoardHandle ProjectSend::unreadPassword(const QUuid& project) const {
    for (const FeatureHost::BoardHandle& b : projectBoards(project))
        if (b->share && b->share->isOn() && BoardSharing::keepsUnreadPassword(host_, b->id)) return b;
    return nullptr;
}

void ProjectSend::start(const RunPtr& run) {
    // Nothing is being typed into the boards that go.
    if (endTyping_) endTyping_();
    host_.setEditing(std::nullopt);
    host_.setActiveBox(std::nullopt);
    host_.setSelection(std::nullopt);
    handoff_.setAway(run->project, BoardAway{host_.now()});
    run->marked = true;
    handoff_.setHandoffProgress(run->project, SendProgress{HandoffWords::gettingReady(), 0, 0});
    run->server.setPause(ShareServer::waitUnless(run->stopPauses));

    // The boards as they stand now, mark and all, are what travels.
    for (const FeatureHost::BoardHandle& b : projectBoards(run->project)) run->boards.push_back(*b);

    std::vector<QFuture<void>> writes;
    if (reach_.pictureWrites) {
        std::set<QString> pictures;
        for (const Board& b : run->boards) pictures.merge(b.mediaFiles());
        writes = reach_.pictureWrites(pictures);
    }
    const QFuture<std::vector<Outgoing>> found =
        QtConcurrent::run(&PieceReader::pool(), [boards = run->boards, store = host_.storage(), writes] {
            // A pasted picture's file is written after its card lands: it is
            // waited for here, or the picture would be left out as missing.
            for (QFuture<void> writing : writes) writing.waitForFinished();
            return outgoing(boards, store.get());
        });
    Tasks::whenFinished<std::vector<Outgoing>>(this, found,
                                               [this, run](const QFuture<std::vector<Outgoing>>& f) { gathered(run, f); });
}

std::vector<Outgoing> ProjectSend::outgoing(const std::vector<Board>& boards, const Storage* store) {
    std::vector<Outgoing> out;
    std::set<QString> pictures;
    std::set<QString> videos;
    for (const Board& board : boards) {
        if (store)
            for (const QString& name : board.mediaFiles()) {  // a set: in name order
                if (!pictures.insert(name).second) continue;
                const QString path = store->url(name);
                if (handoffFileIsThere(path)) out.push_back({HandoffFile::Kind::picture, name, std::nullopt, path});
            }
        for (const HeroVideo& video : board.allVideos()) {
            if (!videos.insert(video.path).second) continue;
            // A copy is read only where the store keeps its copies; one named
            // anywhere else is never opened.
            QString path;
            if (video.copy && store && store->videoCopySize(*video.copy)) path = QDir::cleanPath(*video.copy);
            else if (!video.path.isEmpty() && handoffFileIsThere(video.path)) path = video.path;
            else continue;
            out.push_back({HandoffFile::Kind::video, video.path, video.copy, path});
        }
    }
    return out;
}

void ProjectSend::gathered(const RunPtr& run, const QFuture<std::vector<Outgoing>>& found) {
    if (!current(run)) return;
    try {
        run->outgoing = found.result();
    } catch (...) {
        return fail(run, ShareWork::caught());
    }
    run->at = 0;
    describeFrom(run);
}

void ProjectSend::askMissing(const RunPtr& run) {
    std::set<QString> names;
    for (const HandoffFile& file : run->files) names.insert(file.parts.begin(), file.parts.end());
    run->hashes.assign(names.begin(), names.end());
    const QFuture<std::vector<QString>> asked = QtConcurrent::run(
        &ShareWork::servicePool(), [server = run->server, hashes = run->hashes] { return server.handoffMissing(hashes); });
    Tasks::whenFinished<std::vector<QString>>(this, asked,
                                              [this, run](const QFuture<std::vector<QString>>& f) { missingAnswered(run, f); });
}

void ProjectSend::missingAnswered(const RunPtr& run, const QFuture<std::vector<QString>>& asked) {
    if (!current(run)) return;
    std::vector<QString> missing;
    try {
        missing = asked.result();
    } catch (...) {
        return fail(run, ShareWork::caught());
    }
    run->left = std::set<QString>(missing.begin(), missing.end());
    qint64 total = 0;
    for (const QString& name : run->left) {
        const auto size = run->sizes.find(name);
        if (size != run->sizes.end()) total += size->second;
    }
    handoff_.setHandoffProgress(run->project, SendProgress{HandoffWords::uploading(), 0, total});
    run->at = 0;
    uploadFrom(run);
}

void ProjectSend::makeListing(const RunPtr& run) {
    const QFuture<Listing> made = QtConcurrent::run(
        &PieceReader::pool(), [lock = *run->lock, package = HandoffPackage(run->project, run->boards, run->files)] {
            const auto text = package.encode();
            if (!text) throw std::runtime_error(text.problem().text().toStdString());
            Listing listing;
            listing.box = QString::fromLatin1(lock.seal(*text).toBase64());
            // Checked before anything is listed: the pieces sent stay for a smaller try.
            if (listing.box.size() > kLargestHandoffBox) throw HandoffProblem(HandoffProblem::Kind::tooBig);
            QString title;
            for (const Board& b : package.boards)
                if (b.id == package.project) title = b.title;
            if (title.isEmpty()) title = WendleWords::untitledBoard();
            listing.label = QString::fromLatin1(lock.seal(handoffLabelCut(title, kHandoffLabelCharacters).toUtf8()).toBase64());
            // Sizes read from files here: never negative, never past a size.
            listing.bytes = package.bytes().value_or(0);
            return listing;
        });
    Tasks::whenFinished<Listing>(this, made, [this, run](const QFuture<Listing>& f) { listingMade(run, f); });
}

void ProjectSend::listingMade(const RunPtr& run, const QFuture<Listing>& made) {
    if (!current(run)) return;
    Listing listing;
    try {
        listing = made.result();
    } catch (...) {
        return fail(run, ShareWork::caught());
    }
    // The file here holds the project as away before the service can hand it
    // to the other computer: a crash in between leaves it away here and not
    // listed, which taking it back mends; never editable on both computers.
    reach_.written([this, run, listing = std::move(listing)](std::optional<QString> failure) {
        if (!current(run)) return;
        if (failure) {
            // The reason is a sentence of its own; the send's sentence carries it.
            QString reason = *failure;
            if (reason.endsWith(u'.')) reason.chop(1);
            return fail(run, std::make_exception_ptr(std::runtime_error(reason.toStdString())));
        }
        putListing(run, listing);
    });
}

void ProjectSend::putListing(const RunPtr& run, Listing listing) {
    run->listingSent = true;
    const QFuture<bool> put = QtConcurrent::run(
        &ShareWork::servicePool(), [server = run->server, project = run->project,
                                    from = reach_.macID ? reach_.macID() : QString(), listing = std::move(listing),
                                    parts = run->hashes] {
            // A return the other computer sent while this send went is not listed over.
            if (returnWaitsOn(server, project, from)) return false;
            server.putHandoff(project, from, listing.label, listing.box, parts, listing.bytes);
            return true;
        });
    Tasks::whenFinished<bool>(this, put, [this, run](const QFuture<bool>& f) { listed(run, f); });
}

void ProjectSend::listed(const RunPtr& run, const QFuture<bool>& put) {
    if (!current(run)) return;
    bool listedThere = false;
    try {
        listedThere = put.result();
    } catch (...) {
        return fail(run, ShareWork::caught());
    }
    if (!listedThere) return refuseOverReturn(run);
    // The project now lives on the other computer: no step here may bring
    // back, or take away, what was sent.
    if (reach_.forgetHistory) {
        reach_.forgetHistory(UndoHistory::Scope::of(run->project));
        reach_.forgetHistory(UndoHistory::Scope::home());
    }
    handoff_.setHandoffProgress(run->project, std::nullopt);
    end(run);
}

void ProjectSend::fail(const RunPtr& run, std::exception_ptr error) {
    qCWarning(lcModel).noquote() << "Sending a project to the other computer failed -" << HandoffFailure::logged(error);
    handoff_.setAway(run->project, std::nullopt);
    host_.setProblem(BoardHandoff::handoffMessage(error));
    handoff_.setHandoffProgress(run->project, std::nullopt);
    end(run);
}

void ProjectSend::end(const RunPtr& run) {
    run->reader.reset();
    run->spare->take();  // the last spent piece's bytes given back
    runs_.erase(run->project);
    run->ended->finish();
}

bool ProjectSend::current(const RunPtr& run) const {
    if (run->cancelled) return false;
    const auto found = runs_.find(run->project);
    return found != runs_.end() && found->second == run;
}

void ProjectSend::letGoForQuit() {
    const std::map<QUuid, RunPtr> running = std::move(runs_);
    runs_.clear();
    for (const auto& [project, run] : running) {
        run->cancelled = true;
        run->stop();
        if (run->marked) {
            if (!run->listingSent) handoff_.setAway(project, std::nullopt);
            handoff_.setHandoffProgress(project, std::nullopt);
        }
        run->ended->finish();
    }
}

}  // namespace wendle
