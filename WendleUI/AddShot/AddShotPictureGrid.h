#pragma once
#include "WendleModel/WendleModel.h"

#include <QListView>
#include <optional>

namespace wendle {

class AddShotPictureList;
class Covers;

// The board's pictures as 16:9 cells in as many columns of 150 to 220 as
// fit, 8 apart, 300 high with its scroll bar; the draft's picture framed in
// blue with a check. Each picture is drawn from the model's scaled copies,
// made on the picture pool as cells come into view, so a board of thousands
// opens at once. A click (or Space on the current cell) says `picked`.
class AddShotPictureGrid : public QListView {
    Q_OBJECT
public:
    static constexpr int kHeight = 300;
    static constexpr int kGap = 8;
    static constexpr int kLeast = 150;
    static constexpr int kMost = 220;

    AddShotPictureGrid(WendleModel& model, QWidget* parent = nullptr);
    AddShotPictureList& pictures() const { return *list_; }
    // The cell's size for a width of `width`: as many columns as fit at the least width.
    static QSize cellFor(int width);
    QSize cell() const { return cell_; }
    Covers& covers() const { return *covers_; }

signals:
    void picked(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    AddShotPictureList* list_;
    Covers* covers_;
    QSize cell_;
};

}  // namespace wendle
