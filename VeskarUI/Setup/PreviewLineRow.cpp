#include "VeskarUI/Setup/PreviewLineRow.h"

#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/InkFollower.h"
#include "VeskarUI/Kit/LineLimitedLabel.h"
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
    // The notes' own words stand whole (the name gives way first); a longer
    // note names a drive ("on …"): it gives way with "…", whole in its tip,
    // rather than widening every line past the panel.
    constexpr qsizetype noteWords = 24;  // "only if card has photos", the longest of their own
    const bool longNote = line.meta.size() > noteWords;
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
        // name may shrink to its first letters and "…". Beside a note naming
        // a long drive, the note gives way first: the folder's name keeps a
        // dozen letters.
        const int letters = longNote ? 12 : 3;
        name->setMinimumWidth(std::min(name->sizeHint().width(), name->fontMetrics().averageCharWidth() * letters));
        row->addWidget(name);
    }
    row->addStretch(1);
    row->addSpacing(6);
    const bool blue = line.isNew && line.made;
    auto* meta = new LineLimitedLabel(1, this);
    meta->setObjectName(QStringLiteral("previewNote"));
    meta->setFont(Look::font(10.5, blue ? QFont::DemiBold : QFont::Normal));
    meta->setText(line.meta);
    meta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Never wider than its words, so the name beside it keeps all the room left.
    meta->setMaximumWidth(meta->sizeHint().width());
    meta->setMinimumWidth(longNote ? meta->fontMetrics().horizontalAdvance(line.meta.left(6) + QChar(0x2026))
                                   : meta->sizeHint().width());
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
