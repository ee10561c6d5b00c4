#include "WendleUI/Small/SymbolLine.h"

#include "VeskarUI/Kit/SymbolLabel.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace wendle {

namespace {

// The room between the symbol and the text.
constexpr int kGap = 6;

}  // namespace

SymbolLine::SymbolLine(const QString& symbol, const QString& text, double size, const AppearanceColour& colour,
                       QWidget* parent)
    : QWidget(parent) {
    const QFont font = planningFont(size);
    const int px = qRound(size) + 1;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kGap);
    symbol_ = new SymbolLabel(symbol, [colour](const QPalette& p) { return colour.in(p); }, px, this);
    symbol_->setFixedSize(px, px);
    // Level with the first line of the text, however many lines it wraps over.
    auto* symbolColumn = new QVBoxLayout;
    symbolColumn->setContentsMargins(0, qMax(0, (QFontMetrics(font).height() - px) / 2), 0, 0);
    symbolColumn->addWidget(symbol_);
    symbolColumn->addStretch(1);
    row->addLayout(symbolColumn);
    words_ = new PlanningLabel(text, font, colour, this);
    words_->setWordWrap(true);
    row->addWidget(words_, 1);
}

QString SymbolLine::text() const { return words_->text(); }

}  // namespace wendle
