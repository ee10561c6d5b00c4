#pragma once
#include "WendleModel/WendleModel.h"
#include "WendleUI/Presenting/SheetPresenter.h"

#include <QDialog>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace wendle {

class LayoutChip;
class PlanningLabel;

// The sheet that names a new project and picks how its board starts: one of
// the offered built-in layouts or one of the user's saved layouts. It keeps
// its own working draft, taking the layout of the model's request when it
// opens; "Create project" (Return) makes the board through the model, which
// opens it, and ends the request; "Cancel" (Escape) ends it alone.
class NewProjectSheet : public QDialog {
    Q_OBJECT
public:
    explicit NewProjectSheet(WendleModel& model, QWidget* parent = nullptr);
    // Shown by the root view while the model asks for a new project.
    static void registerWith(SheetPresenter& presenter);
    const NewProjectDraft& draft() const { return draft_; }
    QLineEdit* nameField() const { return name_; }
    const std::vector<LayoutChip*>& chips() const { return chips_; }
    // The saved layout the draft names, when it is still there.
    const SavedLayout* pickedSaved() const;
    QString pickedTitle() const;
    QString pickedSummary() const;
    QLabel* summaryLabel() const;
    QLabel* footerLabel() const;
    QPushButton* createButton() const { return create_; }
    QPushButton* cancelButton() const { return cancel_; }
    // Makes the board and ends the request.
    void createProject();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The row of layouts to pick from: the offered ones, then the saved ones.
    QScrollArea* buildLayoutRow();
    void addChip(LayoutChip* chip, std::function<void()> pick);
    void refresh();

    WendleModel& model_;
    NewProjectDraft draft_;
    QLineEdit* name_;
    std::vector<LayoutChip*> chips_;
    std::vector<std::function<bool()>> selected_;
    PlanningLabel* summary_;
    QScrollArea* row_;
    PlanningLabel* footer_;
    QPushButton* cancel_;
    QPushButton* create_;
};

}  // namespace wendle
