/*
 * Keeps a checkbox and the backup runner's tick for one card in step, in both directions: a toggle
 * writes the tick to the runner, and changes reported by the runner or the model are read back
 * into the box.
 */
#include "VeskarUI/Backups/CardBackupTick.h"

#include "VeskarModel/AppModel.h"
#include "VeskarUI/Kit/Look.h"

#include <QHBoxLayout>

CardBackupTick::CardBackupTick(AppModel& model, const QString& card, QWidget* parent)
    : QWidget(parent), model_(model), card_(card), box_(new QCheckBox(QStringLiteral("After copying, back it up too"), this)) {
    setObjectName(QStringLiteral("cardBackupTick"));
    box_->setObjectName(QStringLiteral("backUpToo"));
    box_->setFont(Look::font(12));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 6, 20, 6);
    row->addWidget(box_);
    row->addStretch(1);
    connect(box_, &QCheckBox::toggled, this, [this](bool on) {
        if (model_.backupRunner().ticked(card_) != on) model_.backupRunner().setCardTick(card_, on);
    });
    connect(&model_.backupRunner(), &BackupRunner::changed, this, [this](BackupRunner::Field f) {
        if (f == BackupRunner::Field::cardTick) refresh();
    });
    // Drives coming and going, and the settings the tick starts from, written elsewhere.
    connect(&model_, &AppModel::modelChanged, this, &CardBackupTick::refresh);
    refresh();
}

void CardBackupTick::refresh() {
    const bool on = model_.backupRunner().ticked(card_);
    if (box_->isChecked() != on) {
        // The box is following the runner here, so its toggled signal is held back.
        const QSignalBlocker quiet(box_);
        box_->setChecked(on);
    }
    const bool wanted = !model_.backupRunner().cardTargets().empty();
    // isVisibleTo answers as if the parent were shown, so the comparison also holds while the page
    // itself is hidden.
    if (isVisibleTo(parentWidget()) != wanted) setVisible(wanted);
}
