#pragma once
#include "WendleMedia/LoopPlayer.h"

#include <QGraphicsObject>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

namespace wendle {

class PictureSharpness;
class VideoBarItem;
class VideoButtonItem;
class VideoControl;
class VideoPillItem;

// A video playing on the board in place of its poster: a hero video's tile or
// a video card's picture. It owns one control for as long as it lives and
// draws the player's newest picture itself, filling its box and cut to it, so
// the picture takes no press, wheel or key: they reach the card and the
// canvas beneath. Its overlays take the clicks that belong to the video: the
// big play button while paused, the sound button and the label while playing
// with the pointer away, and the scrub bar while the pointer is over it, it is
// paused or the bar is dragged. A muted video rests (its player paused, its
// `playing` kept) while it lies outside the canvas's reach, and every video
// lets its player and file go while no view shows its board. A file the player
// cannot find or reach shows the missing-video notice and is tried again every
// five seconds while shown; one it cannot play (a folder or a FIFO in its
// place among them) says so. Printing, it draws black with the video's still
// and opens nothing.
class PlayingVideoItem final : public QGraphicsObject {
    Q_OBJECT
public:
    struct Shown {
        QString file;  // the file played
        double length = 0;
        QSizeF size;
        std::optional<QString> label;
        bool printing = false;
        std::optional<QImage> still;  // the video's still: printed, or shown live until the first picture
        bool fixedZoom = false;       // a board drawn at a fixed zoom never rests its videos
        bool operator==(const Shown& o) const;
    };
    enum class Face { live, printing, missing, unplayable };
    // How controls are made; tests give players their own clock.
    using Making = std::function<std::shared_ptr<VideoControl>(const QString& file, double length)>;
    static void setMaking(Making making);

    static constexpr double kPlaySide = 54;
    static constexpr double kRetrySeconds = 5;

    PlayingVideoItem(QGraphicsItem* parent, const PictureSharpness* sharpness);
    ~PlayingVideoItem() override;
    void show(Shown shown);
    const Shown& shown() const { return shown_; }
    Face face() const;
    // None while printing.
    VideoControl* control() const { return control_.get(); }
    bool over() const { return over_; }
    bool resting() const { return far_; }
    // Whether a view shows the scene: not when it has views and none of them is shown.
    bool seen() const;
    // A view of the scene was shown or hidden, or its window minimised or
    // back: unseen, the player lets its file go (`playing` kept); seen only in
    // a minimised window, a silent one pauses; seen again, it plays on unless
    // it rests far away.
    void followSeen();
    // The board was shown again: a file that was missing is tried again, once
    // the last try has ended (a read stuck on a stalled mount has not).
    void retry();

    VideoButtonItem* playButton() const { return play_; }
    VideoButtonItem* soundButton() const { return sound_; }
    VideoPillItem* pill() const { return pill_; }
    VideoBarItem* bar() const { return bar_; }
    // The keyboard comes into the scrub bar from the video's card: it shows
    // while the keyboard is in it. False when the video shows no bar.
    bool keyIntoBar(bool next);

    // Whether the topmost of these items (a view's items at a point) is a
    // control of a video that takes presses itself.
    static bool takesPress(const QList<QGraphicsItem*>& items);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void open();
    // Starts the control, opening its player again if it was let go.
    void startPlayer();
    // A missing file is opened again, unless the last try still sticks in a read.
    bool tryAgain();
    // Seen in a window that is not minimised (one counts as shown, yet nobody sees it).
    bool inSight() const;
    void follow();
    void layOut();
    void tick();
    void followReach();
    void paintWaiting(QPainter& p) const;
    void paintNotice(QPainter& p, const QString& title, const QString& line) const;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

    const PictureSharpness* sharpness_;
    Shown shown_;
    std::shared_ptr<VideoControl> control_;
    QImage frame_;
    qint64 frameKey_ = 0;
    QSize frameSize_;
    bool over_ = false;
    bool scrubbing_ = false;
    bool far_ = false;
    bool farKnown_ = false;
    VideoButtonItem* play_ = nullptr;
    VideoButtonItem* sound_ = nullptr;
    VideoPillItem* pill_ = nullptr;
    VideoBarItem* bar_ = nullptr;
    bool taking_ = false;  // pictures are taken as the player says they are due
    QTimer retry_;
    QPointer<LoopPlayer> picturesFrom_;  // the player whose pictures are taken
};

}  // namespace wendle
