#pragma once
#include "VeskarCore/Copy/VerifiedCopyRecords.h"
#include "VeskarModel/ModelFailure.h"

#include <QFuture>
#include <QString>
#include <exception>

// The report of a copy that ran off the model's thread. A run that gave none
// (it threw) is logged once with what was being done, and reads as a copy that
// ended unexpectedly.
inline VerifiedCopy::Report runReport(const QFuture<VerifiedCopy::Report>& run, const QString& doing) {
    try {
        if (run.resultCount() > 0) return run.result();
    } catch (const std::exception&) {
        ModelFailure::passedOver(doing);
    }
    VerifiedCopy::Report report;
    report.stopped = QStringLiteral("The copy ended unexpectedly.");
    return report;
}
