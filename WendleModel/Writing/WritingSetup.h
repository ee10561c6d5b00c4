#pragma once
#include "WendleWriting/WriterAddress.h"
#include "WendleWriting/WriterStatus.h"
#include "WendleWriting/WritingService.h"

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <memory>

namespace wendle {

// The planning area's writer and what the settings page shows of it: the
// address of the server on this computer, kept in the settings (written off
// the GUI thread, one address after the other), and the writer's status. Looking at the server again (`probe`) runs off the GUI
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
    // The address as the settings hold it (from memory).
    QString server() const { return setting_.read(); }
    // Kept off the GUI thread after the addresses asked for before; `changed`
    // once it landed, then probed. When the settings file cannot be written
    // (said in the log) the address stays as it was and `serverNotKept` holds
    // until an address is kept.
    void setServer(const QString& text);
    bool serverNotKept() const { return notKept_; }
    // Addresses asked for are still being written.
    bool keepingServer() const { return keeping_ > 0; }
    // Waits until the addresses asked for are written (quitting); what they
    // found lands nowhere once the setup goes.
    void finishWrites() { writes_.waitForDone(); }
    void probe();

signals:
    void changed();

private:
    std::shared_ptr<WritingService> writer_;
    WriterSetting setting_;
    bool probing_ = false;
    bool again_ = false;
    bool notKept_ = false;
    int keeping_ = 0;
    // The addresses' writes, one at a time; waited for when the setup goes.
    QThreadPool writes_;
};

}  // namespace wendle
