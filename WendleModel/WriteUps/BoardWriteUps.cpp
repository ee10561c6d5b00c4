/*
 * Runs one write-up at a time, from the notes in a section's box to the text put back there.
 * startWriteUp takes the notes into a job, runWriteUp hands copies to a worker thread, landed
 * stores the answer or the failure in the job, and acceptWriteUp writes the chosen text to the
 * board and closes the job. `writeUp_` is the open job, `running_` the id of the newest run not
 * yet landed, and `stop_` the open job's stop flag. Answers are matched by job id, so one for a
 * closed or replaced job is dropped.
 */
#include "WendleModel/WriteUps/BoardWriteUps.h"

#include "Common/Log.h"
#include "Common/Tasks.h"
#include "WendleCore/Writing/HouseStylePrompts.h"
#include "WendleCore/Writing/WritingChars.h"
#include "WendleModel/WendleLog.h"
#include "WendleModel/WendleWords.h"
#include "WendleWriting/WriterProblem.h"

#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace wendle {

namespace {

// The pointer leads into `board.sections`, so it holds only while that board lives and its
// sections stay unchanged. Null means no section has the id.
const BoardSection* writeUpSection(const Board& board, const QUuid& section) {
    const auto found = std::find_if(board.sections.begin(), board.sections.end(),
                                    [&](const BoardSection& s) { return s.id == section; });
    return found == board.sections.end() ? nullptr : &*found;
}

}  // namespace

BoardWriteUps::BoardWriteUps(FeatureHost& host, std::shared_ptr<WritingService> writer, QObject* parent)
    : QObject(parent), host_(host), writer_(std::move(writer)) {
    // With one thread, runs queue up: after a job is replaced, the new run starts only when the
    // old one has returned.
    pool_.setObjectName(QStringLiteral("wendle-write-ups"));
    pool_.setMaxThreadCount(1);
}

// The flag is raised before the wait, so that a writer which heeds it can end early. Flags of
// earlier jobs were already raised in setWriteUp.
BoardWriteUps::~BoardWriteUps() {
    if (stop_) stop_->store(true);
    pool_.waitForDone();
}

WriterStatus BoardWriteUps::writerStatus() const { return writer_->status(); }

void BoardWriteUps::setWriteUp(std::optional<WriteUpJob> job) {
    // Each job has its own flag. Another id, or no job, raises the old flag and never the new
    // one's; the same id keeps its flag, so a run under way isn't stopped.
    const bool sameJob = writeUp_ && job && writeUp_->id == job->id;
    if (!sameJob) {
        if (stop_) stop_->store(true);
        stop_ = job ? std::make_shared<std::atomic<bool>>(false) : nullptr;
    }
    writeUp_ = std::move(job);
    emit changed();
}

// Joins only the parts that are filled: title and client give "title for client", one alone stands
// by itself, and neither gives an empty string.
QString BoardWriteUps::projectOf(const Board& board) {
    QStringList parts;
    if (!board.title.isEmpty()) parts << board.title;
    if (!board.client.isEmpty()) parts << board.client;
    return parts.join(QStringLiteral(" for "));
}

// The checks come before setWriteUp, so a start that finds no board, section or notes leaves an
// open job as it was. The notes are copied now, and later runs of the job use this copy.
void BoardWriteUps::startWriteUp(const QUuid& boardID, const QUuid& sectionID, const QString& key) {
    const FeatureHost::BoardHandle board = host_.boardHandle(boardID);
    if (!board) return;
    const BoardSection* section = writeUpSection(*board, sectionID);
    if (!section) return;
    const auto text = section->text.find(key);
    const QString notes = text == section->text.end() ? QString() : WritingChars::trimSpaceAndBreaks(text->second);
    if (notes.isEmpty()) return;
    WriteUpJob job;
    job.id = QUuid::createUuid();
    job.boardID = boardID;
    job.sectionID = sectionID;
    job.key = key;
    job.field = HouseStyle::field(key, section->kind);
    job.notes = notes;
    const QUuid id = job.id;
    setWriteUp(std::move(job));
    runWriteUp(id);
}

void BoardWriteUps::closeWriteUp(const QUuid& job) {
    if (writeUp_ && writeUp_->id == job) setWriteUp(std::nullopt);
}

void BoardWriteUps::runWriteUp(const QUuid& jobID) {
    // One run of a job at a time: a second one would end `working` with the
    // first answer, and its own would then replace the text shown.
    if (!writeUp_ || writeUp_->id != jobID || running_ == writeUp_->id) return;
    const FeatureHost::BoardHandle board = host_.boardHandle(writeUp_->boardID);
    if (!board) return;
    running_ = writeUp_->id;
    writeUp_->working = true;
    writeUp_->failed.reset();
    emit changed();
    const WriteUpJob job = *writeUp_;
    // Worked out here, from the settings and boards as they are now; the
    // writer's thread gets copies.
    const QStringList voice = HouseStyle::voice(job.key, host_.settings(), host_.boards(), board->id);
    const QStringList avoid = HouseStyle::avoidList(host_.settings());
    const QString project = projectOf(*board);
    // The task holds no pointer to this object. It shares ownership of the writer and the flag, so
    // the flag outlives a change of `stop_`. Failures become an Answer, so that landed has words
    // to show.
    const QFuture<Answer> answer =
        QtConcurrent::run(&pool_, [writer = writer_, stop = stop_, field = job.field, notes = job.notes, project, voice,
                                   avoid]() -> Answer {
            try {
                QString text = writer->writeUp(field, notes, project, voice, avoid, *stop);
                // An answer that cleans up to nothing is no write-up: the sheet would offer a blank box.
                if (WritingChars::trimSpaceAndBreaks(text).isEmpty())
                    return {std::nullopt, WriterProblem::unfinished()};
                return {std::move(text), {}};
            } catch (const WriterProblem& problem) {
                return {std::nullopt, problem.message()};
            } catch (const std::exception&) {
                Log::passedOver(lcModel(), QStringLiteral("writing up a box"));
                return {std::nullopt, WriterProblem::unfinished()};
            }
        });
    Tasks::whenFinished<Answer>(this, answer, [this, id = job.id](const QFuture<Answer>& f) { landed(id, f); });
}

void BoardWriteUps::landed(const QUuid& job, const QFuture<Answer>& answer) {
    // Cleared before the early return, or a closed job would stay marked as running. If job B has
    // replaced A, `running_` is B's id and A's late answer leaves it alone.
    if (running_ == job) running_.reset();
    if (!writeUp_ || writeUp_->id != job) return;  // closed or replaced meanwhile
    // A future can end without a result, and reading one then would be an error, so that case
    // counts as unfinished.
    const Answer got = answer.resultCount() ? answer.result() : Answer{std::nullopt, WriterProblem::unfinished()};
    if (got.text) {
        writeUp_->result = got.text;
    } else {
        // An earlier `result` stays in the job when a repeated run fails.
        writeUp_->failed = got.failed;
    }
    writeUp_->working = false;
    emit changed();
}

void BoardWriteUps::acceptWriteUp(const WriteUpJob& taken, const QString& text) {
    const WriteUpJob job = taken;  // a copy: `taken` may be the job in `writeUp`
    // Sent to the other computer while the sheet was up, the board takes nothing:
    // that is said, never a sheet closing as if the text had gone in.
    if (host_.isAway(job.boardID)) {
        host_.setProblem(WendleWords::awayBoardNotWritten());
        closeWriteUp(job.id);
        return;
    }
    const QString trimmed = WritingChars::trimSpaceAndBreaks(text);
    host_.clearLastRecord();
    host_.update(job.boardID, [&](Board& board) {
        // The section is looked up again inside the change, as it may have been deleted since the
        // start. In that case nothing is written, and the job still closes.
        const auto section = std::find_if(board.sections.begin(), board.sections.end(),
                                          [&](const BoardSection& s) { return s.id == job.sectionID; });
        if (section == board.sections.end()) return;
        section->text[job.key] = trimmed;
        // The same text is stored under a second key, next to the box's own. Room is made after
        // that, since it is measured from the words already stored.
        section->text[HouseStyle::writtenKey(job.key)] = trimmed;
        host_.makeRoomForWords(board, job.sectionID, job.key);
    });
    closeWriteUp(job.id);
}

}  // namespace wendle
