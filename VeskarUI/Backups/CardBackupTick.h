#pragma once
#include <QCheckBox>

class AppModel;

// "After copying, back it up too": whether a card's copy is followed by a
// backup of its files to the plugged-in backup drives that backups are on
// for. Shown only while there is such a drive; the card's own choice wins over
// the setting it starts from.
class CardBackupTick : public QWidget {
    Q_OBJECT
public:
    CardBackupTick(AppModel& model, const QString& card, QWidget* parent = nullptr);
    QCheckBox* box() const { return box_; }

private:
    void refresh();

    AppModel& model_;
    QString card_;
    QCheckBox* box_;
};
