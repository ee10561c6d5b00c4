#pragma once
#include "VeskarUI/Backups/CardBackupNote.h"

#include <QPointer>
#include <QWidget>

class AppModel;
class QVBoxLayout;

// A card's second-copy line on its page: how far the card's follow-on backup
// has got while the backup runner has a state for the card; otherwise, while
// the backup check finds the card's files on no backup drive, the reminder to
// keep a second copy before formatting; otherwise nothing (hidden).
class CardSecondCopy : public QWidget {
    Q_OBJECT
public:
    enum class Shows { nothing, backupNote, reminder };

    CardSecondCopy(AppModel& model, const QString& card, QWidget* parent = nullptr);
    Shows shows() const { return shows_; }
    CardBackupNote* note() const { return note_; }

private:
    void refresh();
    void clear();

    AppModel& model_;
    QString card_;
    QVBoxLayout* slot_;
    Shows shows_ = Shows::nothing;
    QString reminderFor_;
    QPointer<CardBackupNote> note_;
    QPointer<QWidget> reminder_;
};
