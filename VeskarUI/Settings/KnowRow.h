#pragma once
#include "VeskarCore/Catalog/Records.h"

#include <QWidget>

class AppModel;
class QLabel;
class QPushButton;

// The Fingerprints row of a working drive's settings page: how far Veskar
// knows the drive, Pause or Resume while its background work runs, and the
// way to have the whole drive fingerprinted. It reads everything from the
// model; refresh() brings it up to date in place, so the progress moving on
// leaves the rest of the page (an open picker, the focus) as it was.
class KnowRow : public QWidget {
    Q_OBJECT
public:
    KnowRow(AppModel& model, const DriveRecord& drive, QWidget* parent = nullptr);
    // Shows what the model says now.
    void refresh();
    QString status() const;
    // The buttons while they show; none otherwise.
    QPushButton* pauseButton() const;
    QPushButton* wholeButton() const;

private:
    AppModel& model_;
    DriveRecord drive_;
    QLabel* status_;
    QPushButton* pause_;
    QPushButton* whole_;
};
