#pragma once
#include "VeskarUI/MenuBar/PopoverPresenter.h"

#include <QWidget>

class QVBoxLayout;

// "Also plugged in": the other catalogued drives with their status slot, then
// the volumes not yet classified with their notes. Rebuilt only when a row
// or its text changes.
class PopoverDrives : public QWidget {
    Q_OBJECT
public:
    explicit PopoverDrives(AppModel& model, QWidget* parent = nullptr);
    // Brings the list up to date; whether it has any row.
    bool present(const std::optional<DriveRecord>& card);

private:
    AppModel& model_;
    QVBoxLayout* column_;
    QString shown_;
    bool built_ = false;
};
