#pragma once
#include <QWidget>

class QPaintEvent;

namespace wendle {

class PlanningLabel;

// The hairline a share or phone panel draws between its link and its status.
class PanelRule final : public QWidget {
    Q_OBJECT
public:
    explicit PanelRule(QWidget* parent = nullptr);
    // A panel's wrapping line in the secondary text colour, at `size` points.
    static PlanningLabel* line(const QString& text, double size, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace wendle
