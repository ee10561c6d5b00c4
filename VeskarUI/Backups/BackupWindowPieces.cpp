/*
 * Builds the widgets that rows of the progress window have in common, so that their edges, fonts
 * and colours agree. Everything made here belongs to the parent or row passed in.
 */
#include "VeskarUI/Backups/BackupWindowPieces.h"

#include "VeskarUI/Kit/InkFollower.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/SymbolLabel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace BackupWindowPieces {

QFrame* divider(QWidget* parent) {
    auto* holder = new QFrame(parent);
    holder->setObjectName(QStringLiteral("divider"));
    auto* layout = new QHBoxLayout(holder);
    // Lines the divider up with the text of rowColumn(): 16 px margin, 34 px symbol and 12 px gap
    // make 62. Change one of those and this has to follow.
    layout->setContentsMargins(62, 0, 0, 0);
    auto* line = new QFrame(holder);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    InkFollower::follow(line, [](const QPalette& p) { return Look::ink(p, 0.12); });
    layout->addWidget(line);
    return holder;
}

// The row must not have a layout yet, as this installs its outermost one.
QVBoxLayout* rowColumn(QWidget* row, QFrame*& divider, int spacing) {
    auto* outer = new QVBoxLayout(row);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The parameter hides the function of the same name, hence the full name.
    divider = BackupWindowPieces::divider(row);
    outer->addWidget(divider);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(16, 12, 16, 12);
    line->setSpacing(12);
    auto* symbol = new SymbolLabel(
        QStringLiteral("externaldrive.fill"), [](const QPalette& p) { return Look::ink(p, Look::secondary); }, 26, row);
    symbol->setFixedWidth(34);
    symbol->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    line->addWidget(symbol, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(spacing);
    line->addLayout(column, 1);
    outer->addLayout(line);
    return column;
}

QLabel* label(int points, bool semibold, bool secondary, QWidget* parent) {
    auto* l = new QLabel(parent);
    // Names are shown as typed, even when they contain something that looks like markup.
    l->setTextFormat(Qt::PlainText);
    l->setFont(Look::digitsFont(points, semibold ? QFont::DemiBold : QFont::Normal));
    if (secondary) InkFollower::follow(l, [](const QPalette& p) { return Look::ink(p, Look::secondary); });
    // The text's own width is left out of the layout's sums, so a long line can't widen the
    // window.
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return l;
}

QToolButton* roundButton(QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setAutoRaise(true);
    b->setIconSize(QSize(15, 15));
    b->setFocusPolicy(Qt::StrongFocus);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

}  // namespace BackupWindowPieces
