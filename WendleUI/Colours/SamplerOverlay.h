#pragma once
#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace wendle {

// The screen sampler without a portal, on X11: a still grab of the screen
// under the pointer shown full screen; a click hands the colour of the pixel
// under it, Escape (or closing it) hands none. It closes itself either way.
class SamplerOverlay final : public QWidget {
    Q_OBJECT
public:
    using Done = std::function<void(std::optional<QString> hex)>;
    // Grabs the screen and shows the overlay; without a screen, none at once.
    static void pick(Done done);
    SamplerOverlay(QImage grab, Done done);
    ~SamplerOverlay() override;

    // The colour of the grab at a point of the overlay, as "#RRGGBB".
    std::optional<QString> colourAt(QPoint at) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void finish(std::optional<QString> hex);

    QImage grab_;
    Done done_;
};

}  // namespace wendle
