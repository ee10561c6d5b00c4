#pragma once
// Whether a wrapping label draws its whole text inside its width: a name
// without spaces in a plain label is not broken, and runs past the edge.
#include "VeskarUI/Kit/LineLimitedLabel.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTextLayout>
#include <gtest/gtest.h>

// The lines of a wrapping label as it draws them each fit its width, and
// together they are its whole text.
inline void expectLinesFit(QLabel* label) {
    const int width = label->contentsRect().width();
    QStringList drawn;
    if (auto* limited = qobject_cast<LineLimitedLabel*>(label)) {
        drawn = limited->shownLines(width);
    } else {
        // A plain label breaks its lines at spaces only.
        QTextLayout layout(label->text(), label->font());
        QTextOption option;
        option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            drawn << label->text().mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
    }
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_EQ(drawn.join(QString()).remove(u' '), label->text().remove(u' ')) << "the whole text is drawn";
    const QFontMetrics metrics(label->font());
    for (const QString& line : drawn) EXPECT_LE(metrics.horizontalAdvance(line.trimmed()), width) << line.toStdString();
}
