/*
 * Builds a note from a symbol, a wrapping text and an initially empty column for more content,
 * over a rounded background it paints itself. The tone is fixed at construction and picks the
 * symbol, the ink and the fill through three static functions. Colours are worked out from a
 * palette passed in, so ink and fill can follow a change of theme.
 */
#include "VeskarUI/Kit/SetupNote.h"

#include "VeskarUI/Kit/InkFollower.h"
#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/SymbolLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

QColor setupNoteOrange() { return QColor(255, 149, 0); }

QColor withAlpha(QColor c, double alpha) {
    c.setAlphaF(static_cast<float>(c.alphaF() * alpha));
    return c;
}

}  // namespace

SetupNote::SetupNote(Tone tone, const QString& text, QWidget* parent) : QWidget(parent), tone_(tone) {
    setObjectName(QStringLiteral("setupNote"));
    // The tone is captured by value, since the function may be called after the constructor has
    // returned.
    auto* icon = new SymbolLabel(symbol(tone), [tone](const QPalette& palette) { return ink(tone, palette); }, 12, this);
    icon->setContentsMargins(0, 1, 0, 0);
    // Wrapped at words, and anywhere within a name too long for one line (a
    // folder's name may be), so the note never widens the page.
    constexpr int anyLines = 1000;
    auto* label = new LineLimitedLabel(anyLines, this);
    label->setFont(Look::font(12.5));
    label->setText(text);
    label->setAccessibleName(text);
    label->setForegroundRole(QPalette::WindowText);
    // Uses the same ink function as the symbol, which keeps the two in one colour.
    InkFollower::follow(label, [tone](const QPalette& palette) { return ink(tone, palette); });
    text_ = label;
    text_->setObjectName(QStringLiteral("setupNoteText"));
    // Without a parent until addLayout() below hands it to the column, and so to the note. Callers
    // of extra() fill it but don't own it.
    extra_ = new QVBoxLayout;
    extra_->setContentsMargins(0, 0, 0, 0);
    extra_->setSpacing(8);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(text_);
    column->addLayout(extra_);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 9, 12, 9);
    row->setSpacing(9);
    row->addWidget(icon, 0, Qt::AlignTop);
    // The stretch gives the column all the width the symbol leaves, which is what the text wraps
    // in.
    row->addLayout(column, 1);
}

QString SetupNote::text() const { return text_->text(); }

QString SetupNote::symbol(Tone tone) {
    switch (tone) {
    case Tone::green: return QStringLiteral("checkmark.circle.fill");
    case Tone::amber: return QStringLiteral("exclamationmark.triangle.fill");
    // Blue and grey leave the switch and share the symbol below; only their colours tell them
    // apart.
    case Tone::blue:
    case Tone::grey: break;
    }
    return QStringLiteral("info.circle");
}

QColor SetupNote::ink(Tone tone, const QPalette& palette) {
    switch (tone) {
    case Tone::blue: return Look::accentBlue(palette);
    case Tone::green: return Look::statusGreen();
    case Tone::amber: return setupNoteOrange();
    case Tone::grey: break;
    }
    return Look::ink(palette, Look::secondary);
}

// Green and amber are a thin wash of their own ink. Grey starts from an ink that is already
// translucent, so its 0.08 comes out fainter still.
QColor SetupNote::fill(Tone tone, const QPalette& palette) {
    switch (tone) {
    case Tone::blue: return Look::pickedFill(palette);
    case Tone::green: return withAlpha(Look::statusGreen(), 0.12);
    case Tone::amber: return withAlpha(setupNoteOrange(), 0.12);
    case Tone::grey: break;
    }
    return withAlpha(Look::ink(palette, Look::secondary), 0.08);
}

void SetupNote::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 10, 10);
    // Asked for at paint time with the palette of the moment, so no fill is stored that could go
    // stale.
    p.fillPath(shape, fill(tone_, palette()));
}
