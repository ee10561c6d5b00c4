#pragma once
#include "WendleCore/Layout/CardSnap.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Keys/KeyBindings.h"
#include "WendleUI/Small/CrumbTitle.h"

#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QStackedWidget;
class ToggleSwitch;

namespace wendle {

class PreviewCanvas;
class ShotListSheets;
class StudioMark;

// The board the way a client will see it, only on this computer, laid over
// the whole window while the model's client preview is set. Its header holds
// the studio's mark, the title and client, "Only you see this preview.", the
// board's client shot-list switch (what clients get through the link and the
// PDF), while that is on and a shot is not blank the "Board" / "Shot list"
// choice, and "Done". Under it the board's sheet, read-only, at half size in
// a view of its own, or the shot list's pages. Escape or "Done" closes it;
// nothing on the board underneath is reached meanwhile: the zoom keys and
// items zoom the board's sheet here while it shows.
class ClientPreview final : public QWidget {
    Q_OBJECT
public:
    // The card heights the board screen measured, for the sheet's layout.
    using Heights = std::function<CardHeights()>;

    static ClientPreview* attachTo(WendleModel& model, QWidget* host, Heights heights);
    ClientPreview(WendleModel& model, QWidget* host, Heights heights);

    StudioMark* mark() const { return mark_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* clientLabel() const { return client_; }
    ToggleSwitch* shotListSwitch() const { return switch_; }
    QAbstractButton* boardChoice() const { return boardChoice_; }
    QAbstractButton* shotListChoice() const { return shotListChoice_; }
    QAbstractButton* doneButton() const { return done_; }
    PreviewCanvas* canvas() const { return canvas_; }
    ShotListSheets* sheets() const { return sheets_; }
    // The shot list's pages show in place of the board.
    bool showsShotList() const { return onShotList_; }
    // The preview is open on the board's sheet, which the zoom commands act on.
    bool zooms() const { return shown_.has_value() && !onShotList_; }
    // A zoom command on the sheet; false for another command, or while the sheet is not shown.
    bool zoom(KeyBindings::Command command);

signals:
    // Opened, closed, or turned between the board and the shot list.
    void shownChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab and Shift+Tab go round the preview's own controls, never beneath it.
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makeHeader();
    void follow();
    void followHeader(const Board& board);
    void choose(bool shotList);
    void close();

    WendleModel& model_;
    QWidget* host_;
    Heights heights_;
    std::optional<QUuid> shown_;
    WendleModel::BoardHandle shownHandle_;
    // The studio settings the sheet and the pages were laid out with.
    StudioSettings shownSettings_;
    bool onShotList_ = false;
    StudioMark* mark_ = nullptr;
    CrumbTitle* title_ = nullptr;
    CrumbTitle* client_ = nullptr;
    ToggleSwitch* switch_ = nullptr;
    QWidget* choices_ = nullptr;
    QAbstractButton* boardChoice_ = nullptr;
    QAbstractButton* shotListChoice_ = nullptr;
    QAbstractButton* done_ = nullptr;
    QStackedWidget* body_ = nullptr;
    PreviewCanvas* canvas_ = nullptr;
    ShotListSheets* sheets_ = nullptr;
};

}  // namespace wendle
