#include "VeskarUI/ShootSheets/CopyClashSheet.h"

#include "VeskarModel/Cards/CardSession.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/LinkButton.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/ShootSheets/SheetBox.h"
#include "VeskarUI/ShootSheets/SheetParts.h"
#include "VeskarUI/ShootSheets/ShootTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CopyClashSheet::CopyClashSheet(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("copyClashSheet"));
    setFixedWidth(480 + 36);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(10);
    heading_ = SheetParts::heading(QString(), this);
    column->addWidget(heading_);
    column->addWidget(SheetParts::body(ShootTexts::clashExplained, this));
    auto* box = new SheetBox(90, false, this);
    box->setObjectName(QStringLiteral("clashes"));
    lines_ = box->column();
    column->addWidget(box);
    auto* open = new LinkButton(ShootTexts::openBoth, 11, this);
    open->setObjectName(QStringLiteral("openBoth"));
    KitButton* cancel = SheetParts::cancelButton(this);
    copy_ = SheetParts::mainButton(QString(), this);
    connect(open, &QAbstractButton::clicked, this, &CopyClashSheet::openBoth);
    connect(cancel, &QAbstractButton::clicked, this, &CopyClashSheet::cancel);
    connect(copy_, &QAbstractButton::clicked, this, &CopyClashSheet::copyOthers);
    column->addLayout(SheetParts::buttonRow({open}, {cancel, copy_}));
    connect(&model_, &AppModel::changed, this, [this](AppModel::Field f) {
        if (f == AppModel::Field::copyClashes) refresh();
        if (f == AppModel::Field::copying) enableCopy();
    });
    refresh();
}

void CopyClashSheet::refresh() {
    // A closing sheet keeps what it showed; a new ask replaces it in place.
    if (!model_.copyOutcomes().clashes() || model_.copyOutcomes().clashes() == ask_) return;
    ask_ = model_.copyOutcomes().clashes();
    const VerifiedCopy::Plan& plan = ask_->plan;
    heading_->setText(ShootTexts::clashHeading(plan.clashes.size()));
    // Replaced in place, the sheet's window keeps the count its heading says.
    if (QWidget* sheet = window(); sheet != this) {
        sheet->setWindowTitle(heading_->text());
        sheet->setAccessibleName(heading_->text());
    }
    while (QLayoutItem* item = lines_->takeAt(0)) {
        delete item->widget();  // plain labels: gone at once, so a replaced result never shows old lines
        delete item;
    }
    for (const VerifiedCopy::Item& clash : plan.clashes) {
        const bool cutShort = plan.unfinished.contains(clash.destination());
        // A name or folder longer than the box wraps, and past its lines ends
        // in "…" and is read whole from its tip.
        QLabel* line = limitedLabel(cutShort ? 6 : 2, Look::font(11), 1.0, this);
        line->setText(ShootTexts::clashLine(clash.name, clash.folder, cutShort));
        line->setObjectName(QStringLiteral("clashLine"));
        lines_->addWidget(line);
    }
    copy_->setText(ShootTexts::copyOthers(plan.items.size()));
    copy_->updateGeometry();
    enableCopy();
}

void CopyClashSheet::enableCopy() {
    // While the copy of the others is planned, a press would do nothing.
    const bool planning = ask_ && askCard(model_.card(ask_->card), &CardSession::copyPlanning);
    copy_->setEnabled(ask_ && !ask_->plan.items.empty() && ask_->plan.problems.empty() && !planning);
}

void CopyClashSheet::copyOthers() {
    if (!ask_ || !copy_->isEnabled()) return;
    if (CardSession* session = model_.card(ask_->card)) session->copy(true);
}

void CopyClashSheet::openBoth() {
    // Going to look at both sides is no answer to copy: a copy of the others
    // asked from the sheet while its plan is made goes with the question.
    cancelAsk(model_);
    if (!ask_) return;
    if (CardSession* session = model_.card(ask_->card)) session->openBoth(std::nullopt);
}

void CopyClashSheet::cancel() { cancelAsk(model_); }

void CopyClashSheet::cancelAsk(AppModel& model) {
    const std::optional<CopyOutcomes::CopyAsk> ask = model.copyOutcomes().clashes();
    model.copyOutcomes().setClashes(std::nullopt);
    if (CardSession* session = ask ? model.card(ask->card) : nullptr) session->stopCopy();
}
