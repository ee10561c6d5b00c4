#pragma once
#include <QColor>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QStringList>

// An A4 PDF for a scene: on each page a band in `band` with that page's
// heading in white, then the lines below it.
inline void writeShotPdf(const QString& path, const QColor& band, const QStringList& headings, const QStringList& lines) {
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&writer);
    for (int page = 0; page < headings.size(); ++page) {
        if (page > 0) writer.newPage();
        p.fillRect(QRectF(48, 48, 499, 64), band);
        p.setPen(Qt::white);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 22, QFont::Bold));
        p.drawText(QPointF(66, 92), headings[page]);
        p.setPen(Qt::black);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
        for (int i = 0; i < lines.size(); ++i) p.drawText(QPointF(66, 160 + i * 28), lines[i]);
    }
}
