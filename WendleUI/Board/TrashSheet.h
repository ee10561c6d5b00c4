#pragma once
#include "WendleModel/WendleModel.h"
#include "WendleUI/Presenting/SheetPresenter.h"

#include <QDialog>
#include <QPointer>
#include <QUuid>
#include <optional>

class QLabel;
class QListView;
class QMessageBox;
class QPushButton;

namespace wendle {

class TrashList;
class TrashRowDelegate;

// "Trash": what was deleted from one board, newest first, each with "Put
// back"; "Empty Trash…" asks first and empties it in one undo step; "Done"
// (also Return) ends the sheet. It follows the board while it is open: a thing
// put back leaves the list at once, and an emptied trash shows its empty state.
// On a board away on the other computer the trash is only listed.
class TrashSheet final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 520;

    TrashSheet(WendleModel& model, const QUuid& board, QWidget* parent = nullptr);
    // Shown while the model's trashFor names a board.
    static void registerWith(SheetPresenter& presenter);

    QListView* list() const { return list_; }
    TrashList& items() const { return *items_; }
    TrashRowDelegate& delegate() const { return *delegate_; }
    QPushButton* emptyButton() const { return empty_; }
    QPushButton* doneButton() const { return done_; }
    QLabel* emptyState() const { return emptyState_; }
    // The confirmation while it is up.
    QMessageBox* question() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void refresh();
    // "Put back" and "Empty Trash…" on while the board can be changed here.
    void followAway();
    // The list's current line across a reading of the trash.
    void noteCurrent();
    int currentAfterReset() const;
    void askToEmpty();
    void putBack(int row);

    WendleModel& model_;
    const QUuid board_;
    TrashList* items_;
    TrashRowDelegate* delegate_;
    QLabel* emptyState_;
    QListView* list_;
    QPushButton* empty_;
    QPushButton* done_;
    QPointer<QMessageBox> question_;
    bool puttingBack_ = true;
    int currentRow_ = 0;
    std::optional<QUuid> currentItem_;
};

}  // namespace wendle
