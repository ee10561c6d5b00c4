#pragma once
#include "WendleUI/Layouts/LayoutDiagram.h"

#include <QAbstractButton>

namespace wendle {

// One layout to pick in the new-project sheet: its diagram 150 wide and its
// title on one line; a 2-point blue border inside its edge while checked,
// else a half-point hairline. The whole chip is the click target.
class LayoutChip : public QAbstractButton {
    Q_OBJECT
public:
    LayoutChip(const QString& title, LayoutDiagram::Plans plans, QWidget* parent = nullptr);
    const LayoutDiagram::Plans& plans() const { return plans_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    LayoutDiagram::Plans plans_;
};

}  // namespace wendle
