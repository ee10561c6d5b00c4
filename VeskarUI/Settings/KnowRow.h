#pragma once
#include "VeskarCore/Catalog/Records.h"

#include <QWidget>

class AppModel;
class QLabel;
class QPushButton;

// The Fingerprints row of a working drive's settings page: how far Veskar
// knows the drive, Pause or Resume while its background work runs, and the
// way to have the whole drive fingerprinted. It reads everything from the
// model each time it is made; the page makes it again when that changes.
class KnowRow : public QWidget {
    Q_OBJECT
public:
    KnowRow(AppModel& model, const DriveRecord& drive, QWidget* parent = nullptr);
    // What the row shows, for the page's change test.
    static QString shownState(AppModel& model, const DriveRecord& drive);
    QString status() const;
    QPushButton* pauseButton() const { return pause_; }
    QPushButton* wholeButton() const { return whole_; }

private:
    QLabel* status_;
    QPushButton* pause_ = nullptr;
    QPushButton* whole_ = nullptr;
};
