#pragma once
#include <QWidget>

namespace wendle {

class GifPlayer;

// An animated picture file played frame by frame, each for its own delay:
// fitted whole inside the view, or filling it with what overflows cut off,
// keeping the picture's shape. It plays while shown and stands on its frame
// while hidden; a file that gives no frame shows nothing.
class AnimatedPicture final : public QWidget {
    Q_OBJECT
public:
    explicit AnimatedPicture(QWidget* parent = nullptr);
    // `aspect`: the picture's width over its height.
    void setSource(const QString& path, double aspect, bool fill);
    GifPlayer& player() const { return *player_; }
    // Where the frame is drawn, in the view's coordinates.
    QRect frameRect() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void reload();

    GifPlayer* player_;
    QString path_;
    double aspect_ = 1;
    bool fill_ = false;
};

}  // namespace wendle
