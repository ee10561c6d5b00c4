#include "WendleModel/Search/BoardSearch.h"

#include "Common/Tasks.h"
#include "Common/Text.h"
#include "WendleModel/Pictures/HelperWordReader.h"

#include <QFileInfo>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

// Board search: the panel's flag, the search with its one-entry memo,
// bringing a chosen hit into view, and the runs that read a board's pictures
// in the background, one after the other, landing all their words in one step.
namespace wendle {

namespace {

constexpr qsizetype kShortestQuery = 2;
constexpr double kSmallZoom = 0.5;
constexpr double kRaisedZoom = 0.75;

QThreadPool& pictureWordPool() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setObjectName(QStringLiteral("wendle-picture-words"));
        p->setThreadPriority(QThread::LowPriority);
        p->setMaxThreadCount(HelperWordReader::kCopies);
        return p;
    }();
    return *pool;
}

// Background searches: one at a time, a newer one stops the one before.
QThreadPool& searchPool() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setObjectName(QStringLiteral("wendle-board-search"));
        p->setMaxThreadCount(1);
        return p;
    }();
    return *pool;
}

// Words read from a picture are outside text: control characters become
// spaces and the text is cut to the limit (never inside a character).
QString keptPictureWords(QString words) {
    for (QChar& c : words)
        if (c.category() == QChar::Other_Control) c = u' ';
    if (words.size() > BoardSearch::kMostPictureWords) {
        qsizetype end = BoardSearch::kMostPictureWords;
        if (words.at(end - 1).isHighSurrogate()) --end;
        words.truncate(end);
    }
    return words;
}

QString readPictureWordsOf(const Storage& storage, PictureWordReader& reader, const QString& name) {
    const QFileInfo file(storage.url(name));
    if (!file.exists() || file.size() > BoardSearch::kMostPictureBytes) return {};
    const std::optional<QByteArray> bytes = storage.mediaData(name);
    if (!bytes || bytes->isEmpty() || bytes->size() > BoardSearch::kMostPictureBytes) return {};
    return keptPictureWords(reader.read(*bytes));
}

}  // namespace

BoardSearch::BoardSearch(FeatureHost& host, std::shared_ptr<PictureWordReader> words, QObject* parent)
    : QObject(parent), host_(host), wordReader_(std::move(words)) {}

BoardSearch::~BoardSearch() {
    // Picture-word runs still going end at their next picture; quitting waits for none.
    wordsStop_->store(true);
    runStop_->store(true);
}

void BoardSearch::setSearching(bool value) {
    searching_ = value;
    emit changed();
}

bool BoardSearch::Memo::sameAs(const Memo& other) const {
    if (query != other.query || pictureWords != other.pictureWords || boards.size() != other.boards.size() ||
        !(board == other.board || *board == *other.board))
        return false;
    // Boards are values: an edited board is a new handle. The searched board
    // itself may be an equal copy (compared above).
    for (std::size_t i = 0; i < boards.size(); ++i)
        if (boards[i] != other.boards[i] && !(boards[i]->id == board->id && other.boards[i]->id == board->id))
            return false;
    return true;
}

std::vector<SearchHit> BoardSearch::search(const QString& query, const QUuid& boardId) {
    const QString trimmed = query.trimmed();
    // Characters as the user sees them: one emoji is one, however it is written.
    if (Text::characterCount(trimmed) < kShortestQuery) return {};
    const FeatureHost::BoardHandle board = host_.boardHandle(boardId);
    if (!board) return {};
    Memo key{trimmed, board, pictureWords_.size(), host_.boards(), {}};
    if (memo_ && memo_->sameAs(key)) {
        // Asked again for the kept hits: a search for something else since is not wanted any more.
        if (running_) {
            runStop_->store(true);
            running_.reset();
            ++generation_;
        }
        return memo_->hits;
    }
    // The kept hits stay up while the same query on the same board is searched again.
    const bool keptFit = memo_ && memo_->query == trimmed && memo_->board->id == board->id;
    if (!running_ || !running_->sameAs(key)) startRun(std::move(key));
    return keptFit ? memo_->hits : std::vector<SearchHit>{};
}

void BoardSearch::startRun(Memo key) {
    runStop_->store(true);
    runStop_ = std::make_shared<std::atomic<bool>>(false);
    const quint64 generation = ++generation_;
    running_ = key;
    const QFuture<std::vector<SearchHit>> run =
        QtConcurrent::run(&searchPool(), [key, words = pictureWords_, stop = runStop_, start = runStart_] {
            if (start) start();
            if (stop->load()) return std::vector<SearchHit>{};
            return hitsIn(key.query, *key.board, key.boards, words, *stop);
        });
    Tasks::whenFinished<std::vector<SearchHit>>(
        this, run, [this, generation](const QFuture<std::vector<SearchHit>>& done) {
            if (generation != generation_ || !running_) return;  // a newer search has started since
            Memo landed = std::move(*running_);
            running_.reset();
            landed.hits = done.result();
            memo_ = std::move(landed);
            emit changed();
        });
}

void BoardSearch::goTo(const SearchHit& hit) {
    using Kind = SearchHit::Place::Kind;
    switch (hit.place.kind) {
    case Kind::shot:
        host_.showShot(hit.place.id);
        setSearching(false);
        return;
    case Kind::board:
        host_.openBoard(hit.place.id);
        setSearching(false);
        return;
    case Kind::section:
        host_.pickOnly(std::nullopt);
        break;
    case Kind::card:
    case Kind::picture:
    case Kind::line:
        host_.pickOnly(hit.place.id);
        break;
    }
    if (!hit.at) return;
    host_.setCamera(*hit.at);
    if (host_.zoom() < kSmallZoom) host_.setZoom(kRaisedZoom);
}

void BoardSearch::readPictureWords(const QUuid& boardId) {
    const FeatureHost::BoardHandle board = host_.boardHandle(boardId);
    const std::shared_ptr<Storage> storage = host_.storage();
    if (!board || !storage) return;
    std::set<QString> names;
    for (const MediaItem& item : board->allMedia())
        if (!item.isLoop && !item.file.isEmpty()) names.insert(item.file);
    std::vector<QString> work;
    for (const QString& name : names)
        if (!pictureWords_.contains(name) && !wordsReading_.contains(name)) work.push_back(name);
    if (work.empty()) return;
    if (!wordReader_) wordReader_ = std::make_shared<HelperWordReader>(HelperWordReader::programPath());
    wordsReading_.insert(work.begin(), work.end());

    const QFuture<PictureWordMap> run =
        QtConcurrent::run(&pictureWordPool(), [work, storage, reader = wordReader_, stop = wordsStop_] {
            PictureWordMap words;
            for (const QString& name : work) {
                if (stop->load()) break;
                words[name] = readPictureWordsOf(*storage, *reader, name);
            }
            return words;
        });
    Tasks::whenFinished<PictureWordMap>(this, run, [this, work](const QFuture<PictureWordMap>& done) {
        for (const QString& name : work) wordsReading_.erase(name);
        const PictureWordMap words = done.result();
        bool added = false;
        for (const auto& [name, text] : words) added = pictureWords_.emplace(name, text).second || added;
        if (added) emit changed();
    });
}

}  // namespace wendle
