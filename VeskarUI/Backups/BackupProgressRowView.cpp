/*
 * Builds a row's widgets once, then lets showRow refill them. The whole title and detail stay in
 * titleWhole_ and detail_ while the labels hold cut copies, so a resize can cut them afresh from
 * the full text. pausedShown_ remembers the pause state last drawn and picks the symbol for
 * showRow and palette changes alike. A press on a button only calls the function given at
 * construction; the row looks different once showRow is called again.
 */
#include "VeskarUI/Backups/BackupProgressRowView.h"

#include "VeskarUI/Backups/BackupWindowPieces.h"
#include "VeskarUI/Kit/Look.h"

#include <QEvent>
#include <QFontMetrics>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

BackupProgressRowView::BackupProgressRowView(std::function<void()> pause, std::function<void()> stop,
                                             QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("backupRow"));
    auto* column = BackupWindowPieces::rowColumn(this, divider_, 5);
    title_ = BackupWindowPieces::label(13, true, false, this);
    detailLabel_ = BackupWindowPieces::label(12, false, true, this);
    detailLabel_->setObjectName(QStringLiteral("detail"));
    column->addWidget(title_);
    column->addWidget(detailLabel_);

    auto* controls = new QHBoxLayout;
    controls->setSpacing(8);
    bar_ = new QProgressBar(this);
    bar_->setTextVisible(false);
    bar_->setFixedHeight(8);
    pause_ = BackupWindowPieces::roundButton(this);
    pause_->setObjectName(QStringLiteral("pause"));
    stop_ = BackupWindowPieces::roundButton(this);
    stop_->setObjectName(QStringLiteral("stop"));
    stop_->setToolTip(QStringLiteral("Stop"));
    stop_->setAccessibleName(QStringLiteral("Stop backing up"));
    // Both functions are called unchecked, so neither may be empty: an empty std::function throws
    // when called.
    connect(pause_, &QToolButton::clicked, this, [pause = std::move(pause)] { pause(); });
    connect(stop_, &QToolButton::clicked, this, [stop = std::move(stop)] { stop(); });
    controls->addWidget(bar_, 1);
    controls->addWidget(pause_);
    controls->addWidget(stop_);
    column->addLayout(controls);

    amount_ = BackupWindowPieces::label(11, false, true, this);
    amount_->setObjectName(QStringLiteral("amount"));
    // Large figures, hours left and the jobs queued behind take more than the
    // window's width: the line wraps rather than losing its end at the edge.
    amount_->setWordWrap(true);
    column->addWidget(amount_);
    drawSymbols();
}

// Title and detail are cut again only when their text differs from the last one shown, as
// measuring text on every progress update would be wasted work.
void BackupProgressRowView::showRow(const BackupProgressRow& row, bool paused) {
    if (titleWhole_ != row.title) {
        titleWhole_ = row.title;
        elideTitle();
    }
    if (detail_ != row.detail) {
        detail_ = row.detail;
        elideDetail();
    }
    if (row.fraction) {
        // Set on every update, since the bar may have been indeterminate before. The cast drops
        // the remainder: 0.2567 gives 256 and 0.9996 gives 999, so the bar is full only from a
        // fraction of 1.
        bar_->setRange(0, 1000);
        bar_->setValue(static_cast<int>(*row.fraction * 1000));
    } else {
        bar_->setRange(0, 0);  // indeterminate
    }
    // A backup of empty files alone has no amount: the jobs behind it stand by themselves.
    amount_->setText(!row.more ? row.amount : row.amount.isEmpty() ? *row.more : row.amount + QStringLiteral(" · ") + *row.more);
    // Empty until the first call, so that call differs from either state and gives the pause
    // button its tip and accessible name, which the constructor leaves out.
    if (pausedShown_ != paused) {
        pausedShown_ = paused;
        drawSymbols();
        const QString word = paused ? QStringLiteral("Resume") : QStringLiteral("Pause");
        pause_->setToolTip(word);
        pause_->setAccessibleName(word);
    }
}

void BackupProgressRowView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The icons are pixmaps with the ink already painted in, so a new palette would not recolour
    // them by itself.
    if (event->type() == QEvent::PaletteChange) drawSymbols();
}

// In the secondary ink of the palette now: drawn again when it changes (the
// desktop turning dark while the window shows).
void BackupProgressRowView::drawSymbols() {
    const QColor ink = Look::ink(palette(), Look::secondary);
    stop_->setIcon(QIcon(Look::tinted(QStringLiteral("xmark.circle.fill"), ink, 15, devicePixelRatioF())));
    const QString symbol =
        pausedShown_.value_or(false) ? QStringLiteral("play.circle.fill") : QStringLiteral("pause.circle.fill");
    pause_->setIcon(QIcon(Look::tinted(symbol, ink, 15, devicePixelRatioF())));
}

void BackupProgressRowView::setDivider(bool on) { divider_->setVisible(on); }

QString BackupProgressRowView::titleText() const { return titleWhole_; }
QString BackupProgressRowView::amountText() const { return amount_->text(); }

// The layout has already given the labels their new widths when this runs, so both texts are cut
// to the room they have now.
void BackupProgressRowView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    elideTitle();
    elideDetail();
}

void BackupProgressRowView::elideTitle() {
    const int width = std::max(40, title_->width());
    const QString shown = QFontMetrics(title_->font()).elidedText(titleWhole_, Qt::ElideRight, width);
    title_->setText(shown);
    title_->setToolTip(shown == titleWhole_ ? QString() : Look::plainTip(titleWhole_));
}

// Cut in the middle, so both the start and the end of the detail stay readable. Unlike the
// title's, its tip is set even when nothing was cut.
void BackupProgressRowView::elideDetail() {
    const int width = std::max(40, detailLabel_->width());
    detailLabel_->setText(QFontMetrics(detailLabel_->font()).elidedText(detail_, Qt::ElideMiddle, width));
    detailLabel_->setToolTip(Look::plainTip(detail_));
}
