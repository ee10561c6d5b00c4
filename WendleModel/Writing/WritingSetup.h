#pragma once
#include "WendleWriting/WriterAddress.h"
#include "WendleWriting/WriterStatus.h"
#include "WendleWriting/WritingService.h"

#include <QObject>
#include <QString>
#include <memory>

namespace wendle {

// The planning area's writer and what the settings page shows of it: the
// address of the server on this computer, kept in the settings, and the
// writer's status. Looking at the server again (`probe`) runs off the GUI
// thread and says `changed` when it lands; a probe asked for meanwhile runs
// after it, once. The writer itself (`writer`) is called by the write-up and
// brief jobs on worker threads.
class WritingSetup final : public QObject {
    Q_OBJECT
public:
    WritingSetup(std::shared_ptr<WritingService> writer, WriterSetting setting);
    ~WritingSetup() override;

    WritingService& writer() const { return *writer_; }
    // The writer itself, for jobs whose requests may outlast a caller.
    const std::shared_ptr<WritingService>& sharedWriter() const { return writer_; }
    // Never waits: the setting and the last probe.
    WriterStatus status() const { return writer_->status(); }
    QString statusMessage() const { return message(status()); }
    // The address as the settings hold it.
    QString server() const { return setting_.read(); }
    // Kept at once, announced, then probed; false (said in the log) when the
    // settings file cannot be written, and the address stays as it was.
    bool setServer(const QString& text);
    void probe();

signals:
    void changed();

private:
    std::shared_ptr<WritingService> writer_;
    WriterSetting setting_;
    bool probing_ = false;
    bool again_ = false;
};

}  // namespace wendle
