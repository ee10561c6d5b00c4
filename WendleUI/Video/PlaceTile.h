#pragma once
#include <QAbstractButton>
#include <QImage>
#include <optional>

namespace wendle {

// One choice of the video sheet's place: the movie's poster (a film symbol
// without one, a turning ring while it is read), a round tick and the choice's
// title and line. The whole tile takes the click.
class PlaceTile final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kPictureHeight = 150;

    PlaceTile(QString symbol, QWidget* parent = nullptr);
    struct Shown {
        QString title;
        QString line;
        std::optional<QImage> poster;
        bool reading = false;  // the facts are not read yet
        bool operator==(const Shown&) const;
    };
    void show(Shown shown);
    const Shown& shown() const { return shown_; }

    QSize sizeHint() const override;
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

protected:
    void paintEvent(QPaintEvent*) override;
    void timerEvent(QTimerEvent*) override;

private:
    QRectF wordsRect(double width) const;

    QString symbol_;
    Shown shown_;
    int turn_ = 0;
    int timer_ = 0;
};

}  // namespace wendle
