#pragma once
#include <QAbstractButton>
#include <QImage>
#include <QWidget>

class QLabel;

namespace wendle {

class GifTag;

// One found frame in the video sheet's results: its picture, which takes the
// tick (a blue border and badge when ticked, dimmed when neither ticked nor
// picked for a GIF), its scene and time, and the GIF toggle.
class FrameTile final : public QWidget {
    Q_OBJECT
public:
    FrameTile(QImage picture, double aspect, int position, double time, QWidget* parent = nullptr);
    void show(bool ticked, bool looped, bool frozen);

    QAbstractButton* pictureButton() const;
    GifTag* gifButton() const { return gif_; }
    QLabel* captionLabel() const { return caption_; }
    bool ticked() const { return ticked_; }

signals:
    void tickPressed();
    void gifPressed();

private:
    class Picture;
    Picture* picture_ = nullptr;
    QLabel* caption_ = nullptr;
    GifTag* gif_ = nullptr;
    bool ticked_ = false;
};

}  // namespace wendle
