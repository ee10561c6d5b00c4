#pragma once
#include "WendleModel/Shots/AddShotDraft.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/AddShot/AddShotWell.h"
#include "WendleUI/Presenting/SheetPresenter.h"

#include <QDialog>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace wendle {

class AddShotPictureGrid;
class FlowChips;

// "Add a shot": a line of description, the scene, the framing and movement
// as chips, and a frame from the board's pictures or a photo. The sheet edits
// a copy of the draft it was opened with; the board sees nothing of it until
// "Add shot" (or Return), which hands the copy to the shot list and commits it,
// even with nothing filled in. "Cancel" and Escape drop the draft.
class AddShotSheet final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 900;
    static constexpr int kPadding = 22;

    AddShotSheet(WendleModel& model, AddShotDraft draft, QWidget* parent = nullptr);
    // Shown while the shot list holds a draft, one sheet per draft.
    static void registerWith(SheetPresenter& presenter);

    const AddShotDraft& draft() const { return d_; }
    QLineEdit* summaryField() const { return summary_; }
    QLabel* subtitle() const { return subtitle_; }
    // The scene row; hidden with fewer than two scenes.
    QWidget* sceneRow() const { return sceneRow_; }
    FlowChips* sceneChips() const { return scenes_; }
    FlowChips* framingChips() const { return framings_; }
    FlowChips* movementChips() const { return movements_; }
    QAbstractButton* boardSource() const { return fromBoard_; }
    QAbstractButton* uploadSource() const { return upload_; }
    QLabel* generateLabel() const { return generate_; }
    QLabel* noPictures() const { return noPictures_; }
    AddShotPictureGrid* pictureGrid() const { return grid_; }
    AddShotWell* well() const { return well_; }
    QLabel* footer() const { return footer_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* addButton() const { return add_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QWidget* group(const QString& label, const QString& help, QWidget* content);
    QWidget* sourceSwitch();
    // Everything shown again from the draft and the board.
    void refresh();
    void refreshBoard();
    // The field, the chips, the switch, the pictures or the well, the buttons.
    void orderTabs();
    void fitHeight();
    int heightOfRows();
    // The chosen scene's chip scrolled into view.
    void showChosenScene();
    void pickPicture(int row);
    void addShot();

    WendleModel& model_;
    AddShotDraft d_;
    std::vector<QString> sceneTitles_;
    bool boardExists_ = false;
    // Add was pressed: the sheet is on its way out and adds nothing more.
    bool added_ = false;
    QLineEdit* summary_;
    QLabel* subtitle_;
    QWidget* sceneRow_;
    QScrollArea* sceneScroll_;
    FlowChips* scenes_;
    FlowChips* framings_;
    FlowChips* movements_;
    QButtonGroup* sources_;
    QAbstractButton* fromBoard_;
    QAbstractButton* upload_;
    QLabel* generate_;
    QLabel* noPictures_;
    AddShotPictureGrid* grid_;
    AddShotWell* well_;
    QLabel* footer_;
    QPushButton* cancel_;
    QPushButton* add_;
};

}  // namespace wendle
