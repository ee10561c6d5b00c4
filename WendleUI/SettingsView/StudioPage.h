#pragma once
#include "WendleModel/WendleModel.h"
#include "WendleUI/SettingsView/SettingsView.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace wendle {

class LogoTile;
class PageHeader;

// The studio page: a preview of the top of a shared page, the studio name, the
// logo (chosen through a file dialog, or a chooser the caller gives) and
// whether the name shows beside it; each edit written at once.
class StudioPage : public QWidget {
    Q_OBJECT
public:
    StudioPage(WendleModel& model, std::function<void()> back, QWidget* parent = nullptr);
    void setLogoChooser(SettingsView::LogoChooser choose);
    PageHeader* header() const { return header_; }
    QLineEdit* nameField() const { return name_; }
    QPushButton* chooseButton() const { return choose_; }
    QPushButton* removeButton() const { return remove_; }
    QCheckBox* nameSwitch() const { return showName_; }

private:
    void apply();

    WendleModel& model_;
    SettingsView::LogoChooser chooser_;
    PageHeader* header_;
    QLineEdit* name_;
    LogoTile* tile_;
    QPushButton* choose_;
    QPushButton* remove_;
    QCheckBox* showName_;
};

}  // namespace wendle
