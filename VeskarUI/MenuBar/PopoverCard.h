#pragma once
#include "VeskarUI/MenuBar/PopoverPresenter.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class OrbWidget;
class PopoverActions;
class Ring;
class QLabel;
class QVBoxLayout;

// The tray popover's card block: the orb in the card's mood (the ring where
// no orb can be drawn), its name and status line, the camera-clock note, and the action area.
class PopoverCard : public QWidget {
    Q_OBJECT
public:
    PopoverCard(AppModel& model, std::function<void()> close, QWidget* parent = nullptr);
    // Brings the block up to date for the card; only what differs is touched.
    void present(const DriveRecord& card);
    const PopoverPresenter::Header& header() const { return header_; }
    PopoverActions* actions() const { return actions_; }

private:
    AppModel& model_;
    PopoverPresenter::Header header_;
    bool shown_ = false;
    QString card_;
    OrbWidget* orb_ = nullptr;
    Ring* ring_ = nullptr;
    QLabel *name_, *line_;
    QVBoxLayout* clockSlot_;
    PopoverActions* actions_;
};
