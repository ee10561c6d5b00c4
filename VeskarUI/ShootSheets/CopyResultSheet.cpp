#include "VeskarUI/ShootSheets/CopyResultSheet.h"

#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/ShootSheets/SheetParts.h"
#include "VeskarUI/ShootSheets/ShootTexts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

CopyResultSheet::CopyResultSheet(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("copyResultSheet"));
    setFixedWidth(480 + 36);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(10);
    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    icon_ = new QLabel(this);
    top->addWidget(icon_, 0, Qt::AlignTop);
    heading_ = SheetParts::heading(QString(), this);
    top->addWidget(heading_, 1);
    column->addLayout(top);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("summaryLines"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    auto* lines = new QWidget(scroll_);
    lines->setAutoFillBackground(false);
    lines_ = new QVBoxLayout(lines);
    lines_->setContentsMargins(0, 0, 0, 0);
    lines_->setSpacing(10);
    scroll_->setWidget(lines);
    column->addWidget(scroll_);
    stillRed_ = SheetParts::note(ShootTexts::stillRed, 10, this);
    stillRed_->setObjectName(QStringLiteral("stillRed"));
    column->addWidget(stillRed_);
    auto* open = new KitButton(KitButton::Kind::secondary, ShootTexts::openBoth, this);
    open->setObjectName(QStringLiteral("openBoth"));
    KitButton* ok = SheetParts::mainButton(ShootTexts::ok, this);
    connect(open, &QAbstractButton::clicked, this, &CopyResultSheet::openBoth);
    connect(ok, &QAbstractButton::clicked, this, &CopyResultSheet::ok);
    column->addLayout(SheetParts::buttonRow({}, {open, ok}));
    connect(&model_, &AppModel::changed, this, [this](AppModel::Field f) {
        if (f == AppModel::Field::copyResult) refresh();
    });
    refresh();
}

void CopyResultSheet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && result_) tint();
}

// A stopped copy in red, another in the ink of the palette in force. The
// triangle's "!" is white on a red or dark triangle, and in the sheet's own
// colour on the light triangle of a dark sheet, where white would be lost.
void CopyResultSheet::tint() {
    const QColor tone = result_->report.stopped ? Look::statusRed() : Look::ink(palette());
    const std::optional<QColor> mark =
        qGray(tone.rgb()) > 127 ? std::optional(palette().color(QPalette::Window)) : std::nullopt;
    icon_->setPixmap(Look::tinted(QStringLiteral("exclamationmark.triangle.fill"), tone, 13, devicePixelRatioF(), mark));
    SheetParts::colour(heading_, tone);
}

void CopyResultSheet::refresh() {
    // A closing sheet keeps what it showed; the next result for the same card replaces it in place.
    if (!model_.copyOutcomes().result() || model_.copyOutcomes().result() == result_) return;
    result_ = model_.copyOutcomes().result();
    const bool stopped = result_->report.stopped.has_value();
    tint();
    const bool leftOut = result_->leftOut();
    heading_->setText(stopped ? ShootTexts::copyStopped : leftOut ? ShootTexts::copyLeftOut : ShootTexts::copyToKnow);
    stillRed_->setVisible(leftOut);
    // The sheet's window is named as its heading: a stopped copy is never called finished.
    if (QWidget* sheet = window(); sheet != this) {
        sheet->setWindowTitle(heading_->text());
        sheet->setAccessibleName(heading_->text());
    }
    heading_->setProperty("stopped", stopped);
    while (QLayoutItem* item = lines_->takeAt(0)) {
        delete item->widget();  // plain labels: gone at once, so a replaced result never shows old lines
        delete item;
    }
    for (const QString& line : result_->lines()) {
        // Every line whole: a file name or a path of one long word is broken
        // where the sheet's width runs out, never cut at its edge.
        QLabel* l = limitedLabel(std::numeric_limits<int>::max(), Look::font(11), 1.0, this);
        l->setText(line);
        l->setObjectName(QStringLiteral("summaryLine"));
        lines_->addWidget(l);
    }
    fitLines();
}

void CopyResultSheet::fitLines() {
    const QMargins margins = layout()->contentsMargins();
    const int width = this->width() - margins.left() - margins.right();
    const int needed = scroll_->widget()->heightForWidth(width);
    const int most = std::max(160, screen()->availableGeometry().height() / 2);
    scroll_->setFixedHeight(std::min(needed, most));
}

QString CopyResultSheet::title() const { return heading_->text(); }

void CopyResultSheet::ok() { model_.copyOutcomes().setResult(std::nullopt); }

void CopyResultSheet::openBoth() {
    const std::optional<CopyOutcomes::CopyResult> shown = result_;
    model_.copyOutcomes().setResult(std::nullopt);
    if (!shown) return;
    if (CardSession* session = model_.card(shown->card)) session->openBoth(std::nullopt);
}
