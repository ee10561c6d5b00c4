/*
 * Lays a name out as a row of labels and, once letGiveWay is called, recuts their texts at each
 * resize. The whole texts and widths are kept in shown_, apart from what the labels show at the
 * moment, so a cut name can grow back. The size hints use those stored widths, while fit alone
 * decides what is cut or hidden.
 */
#include "VeskarUI/Kit/Pieces.h"

#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/NamePiece.h"
#include "VeskarUI/Kit/Slot.h"

#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>

namespace {
const QChar ellipsis(0x2026);
}

Pieces::Pieces(const std::vector<NamePiece>& pieces, double size, QFont::Weight weight, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("pieces"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const NamePiece& piece : pieces) {
        // The name keeps its ordinary spaces here; only the drawn labels get no-break ones.
        name_ += piece.text;
        if (piece.slot) {
            auto* slot = new Slot(piece.text, size, this);
            row->addWidget(slot, 0, Qt::AlignVCenter);
            shown_.push_back({slot, piece.text, 0});
            continue;
        }
        QLabel* text = plainLabel(unbroken(piece.text), Look::font(size, weight), 1.0, this);
        text->setObjectName(QStringLiteral("pieceText"));
        text->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        row->addWidget(text, 0, Qt::AlignVCenter);
        shown_.push_back({text, text->text(), 0});
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString Pieces::unbroken(const QString& text) {
    QString out = text;
    out.replace(u' ', QChar(0x00A0));
    return out;
}

// Widths are measured here, so the labels must still show their whole texts: call it before
// anything has been cut.
void Pieces::letGiveWay() {
    givesWay_ = true;
    for (Shown& s : shown_) s.width = s.label->sizeHint().width();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    updateGeometry();
}

QSize Pieces::sizeHint() const {
    if (!givesWay_) return QWidget::sizeHint();
    // As wide as the whole name, however it is cut at the moment.
    int width = 0;
    // The row has no spacing or margins, so the stored widths add up to the full name.
    for (const Shown& s : shown_) width += s.width;
    return {width, QWidget::sizeHint().height()};
}

QSize Pieces::minimumSizeHint() const {
    if (!givesWay_ || shown_.empty()) return QWidget::minimumSizeHint();
    // The first piece's first letters and the "…".
    const QLabel* first = shown_.front().label;
    const int least = needs(first, first->fontMetrics().elidedText(shown_.front().whole, Qt::ElideRight,
                                                                  first->fontMetrics().averageCharWidth() * 3));
    // A short name may need less than three average characters, so the minimum is never more than
    // the full width.
    return {std::min(least, sizeHint().width()), QWidget::minimumSizeHint().height()};
}

void Pieces::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (givesWay_) fit(width());
}

int Pieces::needs(const QLabel* label, const QString& text) {
    const QMargins m = label->contentsMargins();
    return label->fontMetrics().horizontalAdvance(text) + m.left() + m.right() + 2;
}

void Pieces::fit(int width) {
    // The first piece that runs past the edge is cut; when too little of it
    // would be left to hold even "…", the one before it is cut instead.
    size_t cut = shown_.size();
    int before = 0;
    for (size_t i = 0; i < shown_.size(); ++i) {
        // Widths of 60, 40 and 50 in 120 px: the third would reach 150, so it is the cut one, with
        // 100 before it and 20 px left.
        if (before + shown_[i].width > width) {
            cut = i;
            break;
        }
        before += shown_[i].width;
    }
    // Stopping at 0 keeps the first piece on show however narrow the row is.
    while (cut < shown_.size() && cut > 0 && width - before < needs(shown_[cut].label, ellipsis)) {
        --cut;
        before -= shown_[cut].width;
    }
    for (size_t i = 0; i < shown_.size(); ++i) {
        Shown& s = shown_[i];
        // With nothing cut, `cut` equals the number of pieces, so none is hidden and each gets its
        // whole text back.
        s.label->setHidden(i > cut);
        if (i != cut) {
            s.label->setText(s.whole);
            continue;
        }
        const QMargins m = s.label->contentsMargins();
        const int room = width - before - m.left() - m.right() - 2;
        const QString part = s.label->fontMetrics().elidedText(s.whole, Qt::ElideRight, std::max(room, 0));
        // Eliding can return nothing when there is no room; the "…" then still marks the name as
        // cut.
        s.label->setText(part.isEmpty() ? QString(ellipsis) : part);
    }
    const QString tip = cut < shown_.size() ? Look::plainTip(name_) : QString();
    if (toolTip() != tip) setToolTip(tip);
}
