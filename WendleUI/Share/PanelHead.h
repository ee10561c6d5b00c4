#pragma once
#include <QString>
#include <functional>

class QCheckBox;
class QVBoxLayout;
class QWidget;

namespace wendle {

class PlanningLabel;
class SharingNote;
class SymbolLine;

// The top of a share or phone panel, as both draw it: the link's switch with
// its line under it, the sharing note, and the line saying a switch-off is
// still on its way.
struct PanelHead {
    QCheckBox* linkSwitch = nullptr;
    PlanningLabel* switchLine = nullptr;
    SharingNote* note = nullptr;
    SymbolLine* switchingOff = nullptr;

    // Adds the four to `column` in that order, owned by `parent`.
    static PanelHead make(QVBoxLayout* column, const QString& title, const QString& switchingOffText,
                          std::function<void()> openSettings, QWidget* parent);
};

}  // namespace wendle
