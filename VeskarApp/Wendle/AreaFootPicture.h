#pragma once
#include "WendleUI/Chrome/AreaSwitch.h"

#include <QString>
#include <QWidget>
#include <memory>

namespace wendle {
class SidebarRow;
}

// A picture of one area's sidebar foot, 230 px high: the area's label and
// word mark, three placeholder bars, then the real settings row and area
// switch drawn into it, the switch ringed in blue. It does nothing when
// clicked and is one element for assistive tools.
class AreaFootPicture : public QWidget {
    Q_OBJECT
public:
    // `planning`: the planning area's foot, whose switch leads to the offload area.
    AreaFootPicture(bool planning, const QString& accessibleLabel, QWidget* parent = nullptr);
    ~AreaFootPicture() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool planning_;
    std::unique_ptr<wendle::SidebarRow> row_;
    std::unique_ptr<wendle::AreaSwitch> switch_;
};
