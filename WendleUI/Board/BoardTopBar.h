#pragma once
#include "WendleModel/WendleModel.h"
#include "WendleUI/Small/CrumbTitle.h"
#include "WendleUI/Board/ExportItems.h"

#include <QWidget>
#include <functional>
#include <vector>

class QHBoxLayout;
class QToolButton;

namespace wendle {

class BarButton;

// The board screen's top bar: the breadcrumb home through the board's
// ancestors, undo and redo, the Board and Shot list tabs, Tidy up, Preview, the Export
// menu and, on the Board tab, the Zoom menu with its live percentage. When
// the whole row does not fit, Tidy up shows its icon alone first; then the
// boards' names are cut short.
class BoardTopBar final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> endTyping;
        std::function<void()> saveAsLayout;
        std::function<CardHeights()> heights;  // the canvas's measured card heights, for tidying
        std::function<void(bool budget)> copyCsv;
        std::function<void()> toggleShare;  // the share panel opens or closes
    };
    BoardTopBar(WendleModel& model, Actions actions, QWidget* parent = nullptr);
    void showBoard(const QUuid& board);
    // Brings the bar in line with the model.
    void follow();

    BarButton* homeButton() const { return home_; }
    // The ancestors' buttons, from the project down.
    const QList<BarButton*>& crumbs() const { return crumbs_; }
    CrumbTitle* titleLabel() const { return title_; }
    BarButton* undoButton() const { return undo_; }
    BarButton* redoButton() const { return redo_; }
    BarButton* boardTab() const { return boardTab_; }
    BarButton* shotsTab() const { return shotsTab_; }
    BarButton* briefButton() const { return brief_; }
    BarButton* tidyButton() const { return tidy_; }
    BarButton* previewButton() const { return preview_; }
    BarButton* shareButton() const { return share_; }
    QToolButton* exportButton() const { return export_; }
    QToolButton* zoomButton() const { return zoom_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void followCrumbs(const Board& board);
    void fillExportMenu();
    ExportItems::Screen exportScreen() const;
    void chooseTab(WendleModel::BoardTab tab);
    void fitTitles();

    WendleModel& model_;
    Actions actions_;
    QUuid board_;
    QHBoxLayout* crumbRow_;
    BarButton* home_;
    QList<BarButton*> crumbs_;
    QList<QWidget*> crumbParts_;
    QStringList crumbTexts_;
    std::vector<QUuid> crumbPath_;
    CrumbTitle* title_;
    BarButton* undo_;
    BarButton* redo_;
    BarButton* boardTab_;
    BarButton* shotsTab_;
    BarButton* brief_;
    BarButton* tidy_;
    BarButton* preview_;
    BarButton* share_;
    QToolButton* export_;
    QToolButton* zoom_;
};

}  // namespace wendle
