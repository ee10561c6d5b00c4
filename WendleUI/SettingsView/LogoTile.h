#pragma once
#include "WendleModel/WendleModel.h"

#include <QSizeF>
#include <QWidget>

namespace wendle {

// The studio logo's small tile, 76 × 34: the logo fitted into 64 × 20, or the
// photo symbol without one, on the well colour; a dashed hairline edge while
// no logo is set, a solid one with a logo (also when its file cannot be read).
class LogoTile : public QWidget {
    Q_OBJECT
public:
    LogoTile(WendleModel& model, QWidget* parent = nullptr);
    // The logo picture's size in the tile for its aspect (under 0.05, or not a number: 0.05).
    static QSizeF pictureSize(double aspect);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    WendleModel& model_;
};

}  // namespace wendle
