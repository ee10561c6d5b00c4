#include "VeskarUI/Setup/PreviewLineRow.h"

#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/InkFollower.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Pieces.h"
#include "VeskarUI/Kit/SymbolLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

PreviewLineRow::PreviewLineRow(const PreviewLines::Line& line, bool computer, bool highlighted, QWidget* parent)
    : QWidget(parent), line_(line), highlighted_(highlighted) {
    setObjectName(QStringLiteral("previewLine"));
    setFixedHeight(25);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(6);
    if (line.depth > 0) row->addSpacing(line.depth * 14);
    const QString symbol = line.disk ? (computer ? QStringLiteral("laptopcomputer") : QStringLiteral("externaldrive"))
                                     : QStringLiteral("folder.fill");
    const bool faint = line.disk || !line.made;
    auto* icon = new SymbolLabel(
        symbol, [faint](const QPalette& p) { return faint ? Look::ink(p, Look::secondary * 0.6) : Look::systemBlue(p); },
        12, this);
    icon->setObjectName(QStringLiteral("previewSymbol"));
    row->addWidget(icon);
    const QFont::Weight weight = line.page == PreviewLines::Page::name ? QFont::DemiBold : QFont::Normal;
    if (line.pieces) {
        // The name gives way before its note, as a plain name does.
        auto* pieces = new Pieces(*line.pieces, 12.5, weight, this);
        pieces->letGiveWay();
        row->addWidget(pieces);
    } else {
        // Cut with "…" at the column's edge (whole in its tip), so that a long
        // name never pushes its note, nor the other lines' notes, out of sight.
        LineLimitedLabel* name = limitedLabel(1, Look::font(12.5, weight), line.made ? 1.0 : Look::tertiary, this);
        name->setText(line.name);
        name->setObjectName(QStringLiteral("previewName"));
        name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Deep in the tree the indent and the note leave little room: the
        // name may shrink to its first letters and "…".
        name->setMinimumWidth(std::min(name->sizeHint().width(), name->fontMetrics().averageCharWidth() * 3));
        row->addWidget(name);
    }
    row->addStretch(1);
    row->addSpacing(6);
    const bool blue = line.isNew && line.made;
    auto* meta = new QLabel(line.meta, this);
    meta->setObjectName(QStringLiteral("previewNote"));
    meta->setTextFormat(Qt::PlainText);
    meta->setFont(Look::font(10.5, blue ? QFont::DemiBold : QFont::Normal));
    InkFollower::follow(meta, [blue](const QPalette& p) { return blue ? Look::accentBlue(p) : Look::ink(p, Look::secondary); });
    row->addWidget(meta);
    setAccessibleName(line.meta.isEmpty() ? line.name : line.name + QStringLiteral(", ") + line.meta);
}

void PreviewLineRow::paintEvent(QPaintEvent*) {
    if (!highlighted_) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = Look::systemBlue(palette());
    fill.setAlphaF(0.09f);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 6, 6);
    p.fillPath(shape, fill);
    p.fillRect(QRectF(0, 0, 2, height()), Look::systemBlue(palette()));
}
