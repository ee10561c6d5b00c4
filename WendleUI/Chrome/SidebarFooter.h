#pragma once
#include "WendleUI/Chrome/AreaSwitch.h"

#include <QWidget>
#include <functional>
#include <optional>

namespace wendle {

class SidebarRow;

// The foot of both sidebars of the main window: a "Settings" row, the area
// switch and, when there is a note, a line under it. A note that is not shown
// keeps its space (the footer's height never changes) and is skipped by
// screen readers.
class SidebarFooter : public QWidget {
    Q_OBJECT
public:
    struct Facts {
        bool settingsOn = false;
        AreaSwitch::Area to = AreaSwitch::Area::wendle;
        std::optional<QString> note;
        bool showNote = true;
    };
    SidebarFooter(Facts facts, std::function<void()> settings, std::function<void()> switchAction,
                  QWidget* parent = nullptr);
    void setFacts(const Facts& facts);
    SidebarRow* settingsRow() const { return settings_; }
    AreaSwitch* areaSwitch() const { return switch_; }
    // The note line, or nothing without a note.
    QWidget* noteLine() const;

private:
    SidebarRow* settings_;
    AreaSwitch* switch_;
    QWidget* note_ = nullptr;
    Facts facts_;
};

}  // namespace wendle
