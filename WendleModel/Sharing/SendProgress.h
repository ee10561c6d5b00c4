#pragma once
#include <QString>
#include <QtGlobal>

namespace wendle {

// One send in progress (a board to its client link, a shoot day to the
// crew's phones, a project to the other computer): the step it is at and, for
// a step that moves bytes, how many of them have gone.
struct SendProgress {
    QString step;
    qint64 done = 0;
    qint64 total = 0;  // 0 while the step has no byte count

    // "Uploading · 1.5 of 24 MB", or "Uploading…" while there is no count.
    QString text() const;
    // done / total, 0 without a count, never above 1.
    double fraction() const;

    friend bool operator==(const SendProgress&, const SendProgress&) = default;
};

}  // namespace wendle
