#pragma once
#include "WendleModel/WendleModel.h"

#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScrollArea>
#include <optional>

namespace wendle {

class CardGrid;
class LayoutCard;
class PlanningLabel;

// The "Layouts" screen: the offered built-in layouts, then the user's own
// ("Your layouts"), each a card that starts a new project from it. A saved
// card's context menu deletes it after a question. It follows the model's
// layouts live and stores nothing itself.
class LayoutsView : public QScrollArea {
    Q_OBJECT
public:
    explicit LayoutsView(WendleModel& model, QWidget* parent = nullptr);
    CardGrid* builtInGrid() const { return builtIn_; }
    CardGrid* savedGrid() const { return saved_; }
    QString savedHint() const;
    // The saved layout whose deletion is being asked about.
    const std::optional<SavedLayout>& deleting() const { return deleting_; }
    QMenu* openMenu() const { return menu_; }
    QMessageBox* question() const { return question_; }

protected:
    // A card the keyboard comes to is scrolled into sight.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSaved();
    void followFocus(QWidget* card);
    void offerDelete(const SavedLayout& layout, QPoint at);
    void askDelete(const SavedLayout& layout);

    WendleModel& model_;
    CardGrid* builtIn_;
    CardGrid* saved_;
    PlanningLabel* hint_;
    std::vector<SavedLayout> shown_;
    std::optional<SavedLayout> deleting_;
    QPointer<QMenu> menu_;
    QPointer<QMessageBox> question_;
};

}  // namespace wendle
