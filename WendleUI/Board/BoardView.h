#pragma once
#include "Common/Tasks.h"
#include "WendleCore/Board/RichEdit.h"
#include "WendleModel/WendleModel.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QStackedWidget;

namespace wendle {

class AddBar;
class AwayBanner;
class BoardCanvas;
class InWindowPanel;
class PhonePanel;
class SharePanel;
class BoardTopBar;
class Pasteboard;
class SearchPanel;
class ShotListView;

// The screen of one open board, alone over the planning window: the top bar,
// then the add-bar column beside the board canvas or, on the Shot list tab,
// the shot list. It takes the board's keys from the binding table and opens
// the shortcuts sheet. While the model's search is on and the board tab is
// shown, the search panel floats over the canvas's top edge, centred. A
// board that goes while shown is never read: the screen stays as it was
// until the root view has gone home.
class BoardView final : public QWidget {
    Q_OBJECT
public:
    explicit BoardView(WendleModel& model, QWidget* parent = nullptr);
    ~BoardView() override;
    void showBoard(const QUuid& board);
    const QUuid& board() const { return board_; }
    // The board's title, or "Untitled board".
    QString displayTitle() const;
    // Ends typing anywhere on the screen before a toolbar action.
    void endTyping();
    void openShortcuts();
    void openSaveLayout();

    BoardTopBar* topBar() const { return bar_; }
    AwayBanner* awayBanner() const { return banner_; }
    BoardCanvas* canvas() const { return canvas_; }
    QWidget* addColumn() const { return addColumn_; }
    AddBar* addBar() const { return addBar_; }
    // The Shots tab while it is shown (made anew each time it comes on screen).
    ShotListView* shotList() const;
    // The search panel while it is shown.
    SearchPanel* searchPanel() const;
    QWidget* shownMain() const;
    // Where the Export menu's copies go (the system clipboard unless a test gives another).
    void setPasteboard(std::shared_ptr<Pasteboard> pasteboard);
    // The share panel under the Share button (a fresh one each time it opens).
    bool shareOpen() const;
    void setShareOpen(bool open);
    InWindowPanel* shareFrame() const;
    SharePanel* sharePanel() const;
    // The shot list tab's panel in the same place.
    PhonePanel* phonePanel() const;
    // Where the sharing note's "Settings…" goes (none: the planning settings screen).
    void setOpenSettings(std::function<void()> open) { openSettings_ = std::move(open); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void followTicks();
    // The search panel made, kept or taken away as the model's search says.
    void followSearch();
    void placeSearch();
    // The Shots tab made when its tab comes on screen and let go when it leaves.
    void followShots(bool shown);
    void bindKeys();
    // The canvas's and add bar's tools: the card hooks, the tool drop and what they reach.
    void connectTools();
    // The card with the id when it shows a picture.
    std::optional<FreeCard> pictureCard(const QUuid& card, const QUuid& board) const;
public:
    // A command of the binding table on this board; false when it found nothing to do.
    bool run(int command);
    // The picked cards of the board: the marked ones and the selection.
    std::set<QUuid> picked() const;
    // The Format command a binding stands for.
    static std::optional<RichFormatCommand> formatFor(int command);
    // The picked cards lined up on an edge, one undo step.
    bool align(CardSnap::Edge edge);
    // The picked cards spaced evenly across or down, one undo step.
    bool distribute(bool across);

private:

    WendleModel& model_;
    QUuid board_;
    WendleModel::BoardTab shownTab_ = WendleModel::BoardTab::board;
    std::shared_ptr<Pasteboard> pasteboard_;
    BoardTopBar* bar_;
    AwayBanner* banner_;
    QWidget* addColumn_;
    AddBar* addBar_;
    QStackedWidget* main_;
    BoardCanvas* canvas_;
    QPointer<ShotListView> shots_;
    QWidget* shortcuts_ = nullptr;
    QPointer<SearchPanel> search_;
    QPointer<InWindowPanel> shareFrame_;
    QPointer<SharePanel> sharePanel_;
    QPointer<PhonePanel> phonePanel_;
    // Fetches the phones' ticks of the board on screen (followed_); cancelled once it is not.
    Tasks::Task tickFollow_;
    QUuid followed_;
    std::function<void()> openSettings_;
};

}  // namespace wendle
