#pragma once
#include <QAbstractButton>

namespace wendle {

// One of the viewer's two stepping buttons: a chevron in white, bright while
// there is a picture that way and dim and disabled while there is none,
// clickable all over its frame and drawn with no bezel.
class ViewerChevron final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kWidth = 44;
    static constexpr int kHeight = 80;
    static constexpr double kBright = 0.85;
    static constexpr double kDim = 0.2;

    // `symbol`: "chevron.left" or "chevron.right".
    ViewerChevron(const QString& symbol, const QString& name, QWidget* parent = nullptr);
    double opacity() const { return isEnabled() ? kBright : kDim; }
    QSize sizeHint() const override { return {kWidth, kHeight}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString symbol_;
};

}  // namespace wendle
