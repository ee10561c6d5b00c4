/*
 * Gathers the words in a board's pictures and keeps them by file name. The calling thread picks
 * the names that have neither words nor a run under way, a pool thread loads and reads those in
 * turn, and a finishing step merges the results into the model. The pool thread works on its own
 * list and shared pointers and never touches the model's maps.
 */
#include "WendleModel/Pictures/BoardPictures.h"
#include "WendleModel/Pictures/HelperWordReader.h"

#include <QFileInfo>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

// Words in pictures: runs that read a board's pictures in the background, one
// after the other, and land all their words on the model in one step.
namespace wendle {

namespace {

using Words = std::map<QString, QString>;

// The pool is never deleted, so no destructor waits for its threads as the process exits.
QThreadPool& wordPool() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setObjectName(QStringLiteral("wendle-picture-words"));
        p->setThreadPriority(QThread::LowPriority);
        p->setMaxThreadCount(HelperWordReader::kCopies);
        return p;
    }();
    return *pool;
}

// Words read from a picture are outside text: control characters become
// spaces and the text is cut to the limit (never inside a character).
QString keptWords(QString words) {
    for (QChar& c : words)
        if (c.category() == QChar::Other_Control) c = u' ';
    if (words.size() > BoardPictures::kMostPictureWords) {
        qsizetype end = BoardPictures::kMostPictureWords;
        // A character outside the basic plane takes two units. With a limit of 100 and such a pair
        // at 99 and 100, the cut moves back to 99 so that no lone half is left.
        if (words.at(end - 1).isHighSurrogate()) --end;
        words.truncate(end);
    }
    return words;
}

QString readOne(const Storage& storage, PictureWordReader& reader, const QString& name) {
    const QFileInfo file(storage.url(name));
    if (!file.exists() || file.size() > BoardPictures::kMostPictureBytes) return {};
    const std::optional<QByteArray> bytes = storage.mediaData(name);
    // The size is checked again on the bytes, since the file can change after it was looked at.
    if (!bytes || bytes->isEmpty() || bytes->size() > BoardPictures::kMostPictureBytes) return {};
    return keptWords(reader.read(*bytes));
}

}  // namespace

void BoardPictures::readPictureWords(const QUuid& boardId) {
    onThread();
    const FeatureHost::BoardHandle board = host_.boardHandle(boardId);
    const std::shared_ptr<Storage>& storage = host_.storage();
    if (!board || !storage) return;
    std::set<QString> names;
    for (const MediaItem& item : board->allMedia())
        if (!item.isLoop && !item.file.isEmpty()) names.insert(item.file);
    std::vector<QString> work;
    for (const QString& name : names)
        if (!pictureWords_.contains(name) && !wordsReading_.contains(name)) work.push_back(name);
    if (work.empty()) return;
    if (!wordReader_) wordReader_ = std::make_shared<HelperWordReader>(HelperWordReader::programPath());
    // Marked before the run starts, so a second call meanwhile does not queue the same names.
    wordsReading_.insert(work.begin(), work.end());

    const QFuture<Words> run = QtConcurrent::run(
        &wordPool(), [work, storage, reader = wordReader_, stop = wordsStop_] {
            Words words;
            for (const QString& name : work) {
                if (stop->load()) break;
                words[name] = readOne(*storage, *reader, name);
            }
            return words;
        });
    Tasks::whenFinished<Words>(this, run, [this, work](const QFuture<Words>& done) {
        // Names a stop left unread are released too, so a later call can take them up.
        for (const QString& name : work) wordsReading_.erase(name);
        const Words words = done.result();
        bool added = false;
        // The emplace stands first: with `added` in front, the short circuit would skip every
        // insertion after the first.
        for (const auto& [name, text] : words) added = pictureWords_.emplace(name, text).second || added;
        if (added) emit changed();
    });
}

}  // namespace wendle
