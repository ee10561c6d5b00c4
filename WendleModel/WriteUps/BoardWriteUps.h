#pragma once
#include "WendleModel/FeatureHost.h"
#include "WendleModel/WriteUps/WriteUpJob.h"
#include "WendleWriting/WriterStatus.h"
#include "WendleWriting/WritingService.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QUuid>
#include <atomic>
#include <memory>
#include <optional>

namespace wendle {

// The write-up of one box: the user's rough notes turned by the writer into
// text for the client, shown in the write-up sheet while `writeUp` holds the
// job, and written into the box (with its written marker) only when the user
// takes it, as one undo step of its own.
//
// The writer runs on a thread of its own, one request at a time, with copies
// of everything it needs; what it gives lands on the GUI thread and is kept
// only while `writeUp` still holds the same job. A job that leaves `writeUp`
// (another job, or none) is told to stop at once, so a slow answer no longer
// holds the writer; one that comes all the same is dropped. Going, the
// write-ups stop their job and wait for the writer's thread.
class BoardWriteUps final : public QObject {
    Q_OBJECT

public:
    BoardWriteUps(FeatureHost& host, std::shared_ptr<WritingService> writer, QObject* parent = nullptr);
    ~BoardWriteUps() override;

    // The writer's status now, for views that say whether writing is available.
    WriterStatus writerStatus() const;

    // The job the sheet shows; at most one at a time.
    const std::optional<WriteUpJob>& writeUp() const { return writeUp_; }
    // Another job (or none) in its place; the job that was there is stopped.
    void setWriteUp(std::optional<WriteUpJob> job);

    // Starts a write-up of the box `key` of the section: nothing for an
    // unknown board or section or notes that are blank; else a new job in
    // `writeUp`, and the writer runs.
    void startWriteUp(const QUuid& board, const QUuid& section, const QString& key);
    // Runs the writer again for the job `job` while `writeUp` holds it (the
    // earlier text stays shown until the new one comes); nothing for another
    // job or none, while its writer is still running, or once its board is gone.
    void runWriteUp(const QUuid& job);
    // Writes the text, trimmed, into the box of `job` and its written marker
    // as one undo step of its own, then closes the job when `writeUp` still
    // holds it (another job started since goes on); a section that went
    // changes nothing, and the job still closes.
    void acceptWriteUp(const WriteUpJob& job, const QString& text);
    // The job `job` leaves `writeUp` when it is still there; another stays.
    void closeWriteUp(const QUuid& job);

    // The project the writer is told of: the title, " for " and the client,
    // each left out when empty.
    static QString projectOf(const Board& board);

signals:
    // writeUp changed (any of its fields).
    void changed();

private:
    struct Answer {
        std::optional<QString> text;
        QString failed;
    };
    void landed(const QUuid& job, const QFuture<Answer>& answer);

    FeatureHost& host_;
    std::shared_ptr<WritingService> writer_;
    std::optional<WriteUpJob> writeUp_;
    // The job whose writer is running, until its answer lands.
    std::optional<QUuid> running_;
    // Raised when the job in `writeUp` leaves it.
    std::shared_ptr<std::atomic<bool>> stop_;
    QThreadPool pool_;
};

}  // namespace wendle
