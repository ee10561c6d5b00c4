#pragma once
#include "Common/Tasks.h"
#include "VeskarCore/Copy/VerifiedCopyRecords.h"

#include <QFuture>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class CardServices;

// The card copy: a plan from the card's finished check, copies to one working
// drive strictly one after another (each with its after-copy job), the
// verified copy on a thread of its own with throttled progress and a
// time-left clock, then the result when one is needed, the copies catalogued,
// the card checked again and the working drive read again.
//
// What a copy holds (its work context, progress, clock, generation, the drive
// it waits for) is the card's session's; the drive's turn is the drive
// session's. This object holds only the steps between them and lands on the
// model's thread, owned by the model.
class CardCopier {
public:
    using Task = Tasks::Task;

    explicit CardCopier(CardServices& services) : services_(services) {}
    CardCopier(const CardCopier&) = delete;
    CardCopier& operator=(const CardCopier&) = delete;

    // Copies a card to its target: with the plan it holds when that is current
    // and still fits on the drive, else with a plan made again; both are found
    // off the GUI thread, and copies are accepted in the order asked for. The
    // copy runs after the copies to the same drive before it.
    void copy(const QString& card, bool skipClashes);

private:
    void start(const QString& card, const VerifiedCopy::Plan& plan, bool skipClashes);
    // A copy accepted: its turn, the plan made again when it waited for one
    // before it, the verified copy, then its after-copy job in the chain.
    Task run(const QString& card, const VerifiedCopy::Plan& plan, bool skipClashes, int64_t generation,
             const std::optional<Task>& previous);
    QFuture<VerifiedCopy::Report> startVerifiedCopy(const QString& card, const VerifiedCopy::Plan& plan,
                                                    bool skipClashes);
    // The plan and the report are shared, not copied: each holds a line per file.
    Task afterCopy(const QString& card, std::shared_ptr<const VerifiedCopy::Plan> plan,
                   std::shared_ptr<const VerifiedCopy::Report> report);

    CardServices& services_;
    // The latest copy asked for, until it is accepted or refused: the next waits for it.
    std::optional<Task> accepting_;
};
