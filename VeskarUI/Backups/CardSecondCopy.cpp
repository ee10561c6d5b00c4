/*
 * Chooses what a card's second-copy line holds: a backup note, a reminder or nothing. Signals from
 * the backup runner and from a chosen set of model fields lead to refresh, which works the choice
 * out again from the model. The slot holds one of the two widgets at most, since clear empties it
 * before either is added.
 */
#include "VeskarUI/Backups/CardSecondCopy.h"

#include "VeskarCore/Status/CardStatus.h"
#include "VeskarCore/Status/CardVerdict.h"
#include "VeskarModel/AppModel.h"
#include "VeskarModel/Drives/DriveSession.h"
#include "VeskarUI/Backups/CardBackupNote.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/Notes.h"

#include <QVBoxLayout>

CardSecondCopy::CardSecondCopy(AppModel& model, const QString& card, QWidget* parent)
    : QWidget(parent), model_(model), card_(card), slot_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("cardSecondCopy"));
    slot_->setContentsMargins(20, 0, 20, 12);
    connect(&model_.backupRunner(), &BackupRunner::changed, this, &CardSecondCopy::refresh);
    connect(&model_, &AppModel::changed, this, [this](AppModel::Field f) {
        using F = AppModel::Field;
        if (f == F::check1 || f == F::check2 || f == F::drives || f == F::mounts || f == F::copying || f == F::busy ||
            f == F::secondCopy)
            refresh();
    });
    refresh();
}

// Nulls the pointers at once, so refresh takes the slot as empty whenever the old widgets are
// destroyed.
void CardSecondCopy::clear() {
    emptyLayout(slot_);
    note_ = nullptr;
    reminder_ = nullptr;
    reminderFor_.clear();
}

void CardSecondCopy::refresh() {
    const auto* result = cardValue(model_.card(card_), &CardSession::check1);
    // Only a card whose every file has a checked copy on a drive, and that is
    // neither being copied nor read, has a second copy to speak of.
    const bool copied = result && askCard(model_.card(card_), &CardSession::verdict) == CardVerdict::safe &&
                        !cardValue(model_.card(card_), &CardSession::copying) && !pluggedValue(model_.plugged(card_), &DriveSession::busy);
    // A card that is being copied or read gets no state here, even if the runner holds one.
    const std::optional<BackupRunner::CardState> state =
        copied ? model_.backupRunner().cardState(card_) : std::nullopt;
    if (state) {
        if (!note_) {
            clear();
            note_ = new CardBackupNote(model_.backupRunner(), this);
            slot_->addWidget(note_);
        }
        note_->present(*state, Summary::copiesOn(*result));
        shows_ = Shows::backupNote;
    } else if (copied && model_.secondCopyAnswers().shows(*result)) {
        const QString drive = Summary::copiesOn(*result);
        // The reminder takes its drive text when constructed, so another text needs a new widget;
        // the same text keeps the one in place.
        if (!reminder_ || reminderFor_ != drive) {
            clear();
            reminder_ = new SecondCopyNote(drive, false, this);
            reminderFor_ = drive;
            slot_->addWidget(reminder_);
        }
        shows_ = Shows::reminder;
    } else {
        clear();
        shows_ = Shows::nothing;
    }
    setVisible(shows_ != Shows::nothing);
}
