#pragma once
#include "Common/Tasks.h"
#include "VeskarCore/Media/Check1Result.h"
#include "VeskarCore/Status/CardVerdict.h"

#include <QFuture>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CardServices;

// Settling the files of a card that only look copied: one file at a time is
// fingerprinted off the GUI thread (never while the card is being copied), the
// progress and the card's status follow at most every 0.5 s and 2 s, and the
// end step re-checks the card, retries once and sends the notification a
// fresh card was waiting for. Changes on a drive wait while any card settles
// (CardServices::settlingEnded); they are looked at once the last settle ended.
//
// The settle job of a card is its session's (CardSession::verifyJob, its
// generation and progress); this object holds only the steps between them and
// lands on the model's thread, owned by the model.
class CardSettler {
public:
    using Task = Tasks::Task;

    explicit CardSettler(CardServices& services) : services_(services) {}
    CardSettler(const CardSettler&) = delete;
    CardSettler& operator=(const CardSettler&) = delete;

    // Starts the card's settle job when look-alike files need their
    // fingerprints compared (a job against the same targets stands); the
    // answer: whether the card has a settle job once that is known.
    QFuture<bool> start(const QString& card);
    // Cancels the card's running settle, if any, and withdraws its progress.
    void stop(const QString& card);

private:
    struct Run;
    QFuture<bool> startRun(const QString& card, const QString& cardMount, const std::vector<Check1::Target>& targets,
                           int64_t generation);
    void listed(std::shared_ptr<Run> run, QStringList paths, std::map<QString, int64_t> sizes);
    void step(std::shared_ptr<Run> run);
    void settleFile(std::shared_ptr<Run> run);
    // Counts the file just settled and publishes the progress when it is time;
    // true when the card is to be checked again before the next file.
    bool counted(const std::shared_ptr<Run>& run, const QString& path);
    void runEnded(std::shared_ptr<Run> run);
    Task finished(const QString& card, int64_t generation);
    // No card settles any more: the drive changes held back meanwhile are looked at.
    void noneLeft();
    // The notification the settled check is worth, if any.
    void tellVerdict(const QString& card, const Check1Result& result, CardVerdict verdict, bool wasSafe);

    CardServices& services_;
};
