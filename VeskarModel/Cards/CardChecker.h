#pragma once
#include "Common/Tasks.h"
#include "VeskarCore/Media/Check1Result.h"

#include <QFuture>
#include <QString>
#include <vector>

class CardServices;

// A card's check: the full run (busy text, quick check off the GUI thread, the
// copy target decision, destinations, plan, settling) and the quiet re-run
// that publishes only while nothing it was made for has changed. What a check
// finds is published on the card's session; this object holds only the steps
// and lands on the model's thread, owned by the model.
class CardChecker {
public:
    using Task = Tasks::Task;

    explicit CardChecker(CardServices& services) : services_(services) {}
    CardChecker(const CardChecker&) = delete;
    CardChecker& operator=(const CardChecker&) = delete;

    // The full check of one card; the task carries the check's error, if any.
    Task check(const QString& card, bool quietly);
    // The quiet re-run: publishes only while the card, its settle job and its targets are unchanged.
    Task checkQuietly(const QString& card);

private:
    // The quick check against the targets, off the GUI thread, leaving out the
    // files settling could not read on either side.
    static QFuture<Check1Result> quick(CardServices& model, const QString& card,
                                       const std::vector<Check1::Target>& targets);

    CardServices& services_;
};
