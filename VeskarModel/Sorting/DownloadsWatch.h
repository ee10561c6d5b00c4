#pragma once
#include "Common/Date.h"
#include "Common/Tasks.h"
#include "VeskarCore/Copy/SortDownloads.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class DownloadsHost;
class DriveWatcher;
class QTimer;

// The texts of the new-downloads prompt: a title ("New track from Freesound"),
// the names offered, and the question.
struct SortPromptText {
    QString title;
    QString names;
    QString question;
    bool operator==(const SortPromptText&) const = default;
};

// Watching the Downloads folder while the program runs, and the prompt that
// offers a finished download for sorting. Files already there when watching
// begins, and files offered once, are never offered again. A file still being
// written (young, or beside a browser's unfinished companion) waits for the
// folder's next change or for one second look a little later.
//
// It reaches the rest of the program only through DownloadsHost, and lives on
// the model's thread. The folder is found and listed off that thread and
// lands back here; the second look and the prompt's hide timer are timers of
// this object, a new one replacing the old.
class DownloadsWatch final : public QObject {
public:
    // The age a file must reach; the second look after a file too young comes
    // the model's downloadsRecheckMs later (AppModel::Setup).
    static constexpr double settledSeconds = 0.5;

    explicit DownloadsWatch(DownloadsHost& model);
    ~DownloadsWatch() override;

    void start();
    void stop();
    // From start() (with checks on) until stop(), or until the start finds no
    // Downloads folder to watch.
    bool watching() const { return on_; }
    // Lists the folder as it is at `now` and offers what has finished since.
    Tasks::Task changed(Date now);
    // Ends once the baseline and every look asked for have landed.
    Tasks::Task settled() const { return looking_; }

    const std::optional<std::vector<SortDownloads::Download>>& prompt() const { return prompt_; }
    bool hovering() const { return hovering_; }
    bool timerRunning() const;
    // The prompt's texts as it shows now; none while it offers nothing.
    std::optional<SortPromptText> promptText() const;
    static std::optional<SortPromptText> text(const std::optional<std::vector<SortDownloads::Download>>& offered);

    void yes();
    void notNow();
    void hover(bool on);
    void arm(double seconds);
    void expired();

private:
    struct Look;
    struct Start;
    bool watch(const QString& folder);
    void landBaseline(const Look& found);
    Tasks::Task look(Date now);
    void landLook(const Look& found, Date now);
    void offer(const std::vector<SortDownloads::Download>& ready);
    void setPrompt(std::optional<std::vector<SortDownloads::Download>> value);
    void hidePrompt(bool opened);

    DownloadsHost& model_;
    bool on_ = false;
    QString folder_;  // the folder watched, as the start found it off the model's thread
    std::unique_ptr<DriveWatcher> watcher_;
    QSet<QString> seen_;      // full paths known: there at the start, or handled once finished
    QSet<QString> underWay_;  // names seen still arriving, not yet handled
    bool baselineLanded_ = false;
    bool changedEarly_ = false;  // a change came before the baseline landed
    std::optional<Date> lookAgain_;  // a change came while a look ran
    int64_t generation_ = 0;
    Tasks::Task looking_ = Tasks::done();
    QTimer* recheck_;
    QTimer* promptTimer_;
    std::optional<std::vector<SortDownloads::Download>> prompt_;
    bool hovering_ = false;
};
