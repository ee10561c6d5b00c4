#pragma once
#include <QColor>
#include <QWidget>
#include <functional>

namespace wendle {

// The veil over a shot that is done: laid over its parent (less an inset
// kept for the row's own edge and drop marker), it paints what lies under the
// parent in a part of its strength, so what the parent shows reads at
// `shown` of its own; clicks and the pointer go through. Cheaper to draw
// than an opacity effect, which draws everything under it again on each change.
class ShotDim final : public QWidget {
    Q_OBJECT
public:
    ShotDim(double shown, int inset, std::function<QColor()> under, QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void fit();
    double shown_;
    int inset_;
    std::function<QColor()> under_;
};

}  // namespace wendle
