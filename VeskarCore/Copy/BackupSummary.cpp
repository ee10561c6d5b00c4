/*
 * Turns a copy's report and the plan behind it into the sentences the user reads afterwards. The
 * base list is built first, and its closing line is added whatever happened. The two variants
 * start from that list and slip one line in just before the closing one, so they depend on it
 * being last. The test for an empty plan looks at the plan alone and needs no report.
 */
#include "VeskarCore/Copy/BackupSummary.h"

#include "Common/ByteCount.h"
#include "VeskarCore/Copy/VerifiedCopy.h"

namespace BackupTo {

QStringList summary(const VerifiedCopy::Report& report, const Plan& plan) {
    const QString workingName = plan.copy.sourceName();
    const QString& backupName = plan.copy.target.name;
    QStringList lines;

    if (report.stopped) {
        QString stopped = *report.stopped;
        // QString::replace edits in place, so it works on a copy and leaves the report's own
        // sentence alone.
        lines << stopped.replace(QStringLiteral("The copy stopped"), QStringLiteral("The backup stopped"));
    }

    const auto copied = report.copied();
    if (!copied.empty()) {
        const auto n = copied.size();
        lines << QStringLiteral("Backed up and checked: %1 file%2 (%3) on %4.")
                     .arg(QString::number(n), n == 1 ? QString() : QStringLiteral("s"),
                          ByteCount::fileStyle(report.copiedBytes()), backupName);
    } else {
        lines << QStringLiteral("Nothing was backed up.");
    }
    if (const std::optional<QString> line = VerifiedCopy::fromMemoryLine(report, backupName)) lines << *line;

    if (const auto unfinished = report.unfinished(); !unfinished.empty())
        lines << QStringLiteral("Not backed up (%1): ").arg(QString::number(unfinished.size())) + report.unfinishedList();

    if (!plan.copy.clashes.empty()) {
        lines << QStringLiteral("Left for now, changed since the last backup (%1).")
                     .arg(QString::number(plan.copy.clashes.size()));
    }

    if (!report.leftovers.isEmpty()) {
        lines << QStringLiteral("An unfinished hidden copy may be left on %1; Veskar removes it next time.").arg(backupName);
    }

    lines << QStringLiteral("Nothing on %1 or %2 was replaced, moved or deleted.").arg(workingName, backupName);
    return lines;
}

QStringList summaryLeavingOut(const VerifiedCopy::Report& report, const Plan& plan) {
    QStringList lines = summary(report, plan);
    const QStringList left = plan.notNow + plan.unsure + plan.atTop + plan.unknown;
    if (left.isEmpty()) return lines;
    QStringList names;
    // Names the last path part of the first eight entries, while the count stays complete: ten
    // paths read as "(10)", eight names and an ellipsis.
    for (qsizetype i = 0; i < left.size() && i < 8; ++i) names << left[i].section(u'/', -1);
    const QString line = QStringLiteral("Not backed up (%1): ").arg(QString::number(left.size())) +
                         names.join(QStringLiteral("; ")) +
                         (left.size() > 8 ? QStringLiteral("; \u2026") : QStringLiteral("."));
    lines.insert(lines.size() - 1, line);
    return lines;
}

bool foundNone(const Plan& plan) {
    // Files already backed up count as found, so a project with nothing new to copy does not pass
    // for one without files.
    return plan.copy.items.empty() && plan.already == 0 && plan.notNow.isEmpty() && plan.unsure.isEmpty() &&
           plan.atTop.isEmpty() && plan.unknown.isEmpty() && plan.changed.empty() && plan.copy.clashes.empty();
}

QStringList summaryFindingNone(const QString& what, const Plan& plan) {
    // No copy ran, so a default report stands in; the plan still supplies the drive names.
    QStringList lines = summary(VerifiedCopy::Report{}, plan);
    lines.insert(lines.size() - 1,
                 QStringLiteral("No files of %1 were found on %2.").arg(what, plan.copy.sourceName()));
    return lines;
}

}  // namespace BackupTo
