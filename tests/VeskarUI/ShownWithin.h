#pragma once
// Whether a label's text, long names included, stays inside its window.
#include "VeskarUI/Kit/LineLimitedLabel.h"

#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

// Whether a label shows all of its text inside `within`: it lies inside it,
// and its text, wrapped at its width, takes no more room than the label has
// (a line-limited label may cut it, ending in "…").
inline ::testing::AssertionResult shownWithin(QLabel* label, QWidget* within) {
    if (!label) return ::testing::AssertionFailure() << "no label";
    const QRect at(label->mapTo(within, QPoint(0, 0)), label->size());
    if (!QRect(QPoint(0, 0), within->size()).contains(at))
        return ::testing::AssertionFailure() << "runs out of its place: " << label->text().toStdString();
    const QRect room = label->contentsRect();
    if (auto* limited = qobject_cast<LineLimitedLabel*>(label)) {
        if (label->height() < limited->heightForWidth(label->width()))
            return ::testing::AssertionFailure() << "cut short: " << label->text().toStdString();
        const QStringList lines = limited->shownLines(room.width());
        const bool whole = QString(lines.join("")).remove(u' ') == QString(label->text()).remove(u' ');
        if (!whole && !lines.last().endsWith(QChar(0x2026)))
            return ::testing::AssertionFailure() << "cut without a word: " << label->text().toStdString();
        return ::testing::AssertionSuccess();
    }
    const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, room.width(), 1 << 20), Qt::TextWordWrap,
                                                           label->text());
    if (needed.width() > room.width() || needed.height() > room.height())
        return ::testing::AssertionFailure() << "cut at the label's edge: " << label->text().toStdString();
    return ::testing::AssertionSuccess();
}
