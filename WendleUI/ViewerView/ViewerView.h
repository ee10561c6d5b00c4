#pragma once
#include "WendleCore/Board/MediaItem.h"
#include "WendleModel/Shots/Viewer.h"

#include <QPointer>
#include <QWidget>
#include <optional>
#include <set>
#include <vector>

class LineLimitedLabel;
class QKeyEvent;
class QLabel;
class QPushButton;
class QToolButton;
class QGraphicsOpacityEffect;
class QPropertyAnimation;

namespace wendle {

class ViewerChevron;
class ViewerPicture;
class WendleModel;

// One picture of a board large over a dark backdrop laid over the planning
// area, stepped through the board's pictures in its order with the arrow keys
// or the chevrons; the picture made a shot, the board's cover, or removed.
// On screen exactly while the model's viewer request stands, faded in and out;
// always in the dark scheme. It keeps nothing of its own but whether a shot
// was made from the picture on show: every change goes through the model.
class ViewerView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFadeMs = 150;

    // The viewer over `host`, covering it whole, hidden until a request comes.
    static ViewerView* attachTo(WendleModel& model, QWidget* host);
    ViewerView(WendleModel& model, QWidget* host);

    // The pictures the viewer walks: the board's sections in order, then its free cards.
    std::vector<MediaItem> pictures() const;
    // Where the picture on show sits among them; none without one.
    std::optional<std::size_t> index() const;

    LineLimitedLabel* positionLabel() const { return position_; }
    QLabel* timeLabel() const { return time_; }
    QToolButton* closeButton() const { return close_; }
    ViewerChevron* previousButton() const { return previous_; }
    ViewerChevron* nextButton() const { return next_; }
    ViewerPicture* picture() const { return picture_; }
    QPushButton* makeShotButton() const { return makeShot_; }
    QPushButton* coverButton() const { return cover_; }
    QPushButton* removeButton() const { return remove_; }
    // The rows shown under the backdrop (none while the picture is unknown).
    QWidget* column() const { return column_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    // Tab and Shift+Tab go round the viewer's own controls, never beneath it.
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    // Whether a press here is on the backdrop: not on anything the rows show.
    bool onBackdrop(QPoint at) const;
    // The request read again: opened, followed, or closed.
    void follow();
    void fadeTo(bool shown);
    // The keyboard back to what had it before, never left on the viewer as it goes.
    void giveFocusBack();
    void refresh();
    // Left, Right and Escape, wherever the focus is inside; true when it was one.
    bool viewerKey(int key);
    static bool ownKey(const QKeyEvent* key);
    void step(int by);
    void close();
    void makeShot();
    void setCover();
    void removeShown();

    WendleModel& model_;
    QWidget* host_;
    std::optional<Viewer> shown_;  // the request on show, none while closed
    QPointer<QWidget> gaveFocus_;  // what had the keyboard when the viewer opened
    bool indexKnown_ = false;
    bool madeShot_ = false;
    std::set<QUuid> makingShots_;  // the pictures whose shot is being made
    bool removing_ = false;
    int opening_ = 0;  // counts openings, so a late shot lands only on its own
    QGraphicsOpacityEffect* fade_ = nullptr;
    QPropertyAnimation* fading_ = nullptr;
    QWidget* column_ = nullptr;
    LineLimitedLabel* position_ = nullptr;
    QToolButton* close_ = nullptr;
    ViewerChevron* previous_ = nullptr;
    ViewerChevron* next_ = nullptr;
    ViewerPicture* picture_ = nullptr;
    QLabel* time_ = nullptr;
    QPushButton* makeShot_ = nullptr;
    QPushButton* cover_ = nullptr;
    QPushButton* remove_ = nullptr;
};

}  // namespace wendle
