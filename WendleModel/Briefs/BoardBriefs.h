#pragma once
#include "WendleModel/Briefs/BriefJob.h"
#include "WendleModel/Briefs/BriefTarget.h"
#include "WendleModel/FeatureHost.h"
#include "WendleWriting/WritingService.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QUrl>
#include <QUuid>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace wendle {

class BoardDocuments;

// Filling a board's boxes from a client's brief: which boxes a brief can fill,
// the job the brief sheet shows while `briefJob` holds it, the writer reading
// the brief in parts, and the chosen proposals written into the board as one
// undo step, the brief file kept as a document card when asked.
//
// The writer runs on a thread of its own, one part after the other, with
// copies of everything it needs; what it gives lands on the GUI thread and is
// kept only while `briefJob` still holds the same job. A job that leaves
// `briefJob` (another job, or none) is told to stop at once: no further part
// is sent and the part being read ends early. Going, the briefs stop their
// job and wait for the writer's thread.
class BoardBriefs final : public QObject {
    Q_OBJECT

public:
    // A brief goes to the writer in at most this many parts of at most this many characters.
    static constexpr qsizetype kPartLimit = 6500;
    static constexpr qsizetype kMostParts = 6;
    // Holds the check of one box's proposal before it starts, on the writer's thread (tests).
    using CheckHold = std::function<void(const QString& fillKey)>;

    BoardBriefs(FeatureHost& host, BoardDocuments& documents, std::shared_ptr<WritingService> writer,
                QObject* parent = nullptr);
    ~BoardBriefs() override;

    // The boxes of a board a brief can fill, section by section in board order.
    static std::vector<BriefTarget> targetsOf(const Board& board);
    // The same for a board by id; none for an unknown board.
    std::vector<BriefTarget> briefTargets(const QUuid& board) const;
    // The box's text now, trimmed; empty for a board (none: gone), section or entry that is missing.
    static QString boxText(const Board* board, const BriefTarget& target);

    // The job the brief sheet shows; at most one at a time.
    const std::optional<BriefJob>& briefJob() const { return briefJob_; }
    // Another job (or none) in its place; the job that was there is stopped.
    void setBriefJob(std::optional<BriefJob> job);
    // Changes the job in place, when there is one.
    void changeBriefJob(const std::function<void(BriefJob&)>& change);
    // The board screen's brief: nothing selected or edited, then a new job for the board.
    void openBrief(const QUuid& board);

    // Reads the job's brief with the writer into `results`, `chosen` and `checks`.
    void runBrief();
    void setCheckHold(CheckHold hold) { checkHold_ = std::move(hold); }
    // Writes the chosen proposals into the board as one undo step, keeps the
    // brief file when asked (a step of its own), and closes the job.
    void applyBrief();
    // Back to the brief: no results, nothing chosen, no failure; the text, the
    // file and the keep setting stay.
    void backToBrief();

    // Reads a chosen or dropped file off the GUI thread into the job: its text
    // replaces the brief, its name is shown, and it is kept on applying when
    // it is of a kind a board keeps; a file without text leaves the brief as
    // it was and says so. A text file's text stops where a document's does.
    // Lands only on the job it was asked for, and only
    // the last file asked for lands. A text landing while the writer reads the
    // brief it replaces has the writer read it instead.
    void readBriefFile(const QUrl& url);
    // A file is being read for the job.
    bool readingFile() const;
    // Whether applying can keep this file on the board.
    static bool keepable(const QUrl& url);

signals:
    // briefJob changed (any of its fields), or a file read began or ended.
    void changed();

private:
    struct Run;

    FeatureHost& host_;
    BoardDocuments& documents_;
    std::shared_ptr<WritingService> writer_;
    std::optional<BriefJob> briefJob_;
    // Raised when the job in `briefJob` leaves it, or a newer run of it starts.
    std::shared_ptr<std::atomic<bool>> stop_;
    std::uint64_t run_ = 0;      // the run whose answers may land
    // The last file read asked for, and the job it was asked for.
    struct Reading {
        QUuid job;
        std::uint64_t seq = 0;
    };
    std::optional<Reading> reading_;
    std::uint64_t readSeq_ = 0;
    CheckHold checkHold_;
    QThreadPool pool_;
};

}  // namespace wendle
