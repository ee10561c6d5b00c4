#pragma once
#include "WendleModel/WendleModel.h"
#include "WendleUI/Host/PlanningHost.h"

#include <QWidget>
#include <functional>

class QLabel;
class QStackedLayout;

namespace wendle {

class BoardView;
class ClientPreview;
class HomeView;
class Presenter;
class Sidebar;

// The one view that fills the main window while the planning area is in
// front. What it shows follows the model's screen alone: the sidebar beside
// the four list screens (home, shared, layouts, settings), an open board
// alone over the whole window, and for a board that no longer exists nothing,
// after which the screen goes home. It paints the planning page colour behind
// everything and shows every sheet and alert of the area (Presenter).
class WendleRootView : public QWidget {
    Q_OBJECT
public:
    using Kind = WendleModel::Screen::Kind;
    // A right-hand page of a list screen, or the board screen (Kind::board).
    using PageMaker = std::function<QWidget*(WendleModel& model, QWidget* parent)>;
    static void setPage(Kind kind, PageMaker make);

    explicit WendleRootView(WendleModel& model, PlanningHost host = {}, QWidget* parent = nullptr);
    WendleModel& model() const { return model_; }
    const PlanningHost& host() const { return host_; }
    Sidebar* sidebar() const { return sidebar_; }
    HomeView* home() const { return home_; }
    // The board screen, once a board has been opened.
    BoardView* boardView() const { return boardView_; }
    // The client preview laid over everything while the model asks for it.
    ClientPreview* clientPreview() const { return clientPreview_; }
    Presenter& presenter() const { return *presenter_; }
    // The page shown on the right of the sidebar, the board page, or the blank.
    QWidget* shownPage() const;
    bool sidebarShown() const;
    // The line over everything that says the boards' last changes could not
    // be saved, shown for as long as that lasts.
    QLabel* saveNotice() const { return saveNotice_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent* event) override;

private:
    void apply();
    void showSaveState();
    QWidget* pageFor(Kind kind);

    WendleModel& model_;
    const PlanningHost host_;
    QStackedLayout* content_;
    QWidget* listScreens_;
    QStackedLayout* pages_;
    Sidebar* sidebar_;
    HomeView* home_;
    QWidget* pagesByKind_[5] = {};
    QWidget* boardPage_ = nullptr;
    BoardView* boardView_ = nullptr;
    ClientPreview* clientPreview_ = nullptr;
    QWidget* blank_;
    Presenter* presenter_;
    QLabel* saveNotice_;
};

}  // namespace wendle
