#pragma once
#include "WendleCore/Handoff/WaitingBoard.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Small/WrittenMoment.h"

#include <QUuid>
#include <QWidget>
#include <vector>

class QProgressBar;
class QVBoxLayout;

namespace wendle {

class CrumbTitle;
class PlanningLabel;

// The block on Home of the boards the user's other computer has left on the
// share service for this one: a row each, with its size and when it was
// sent, and "Bring It Here" or the bringing's progress. Absent, taking no
// room, while nothing waits. A row stays while its board waits and its
// bringing neither starts nor ends, so a button keeps the keyboard. The rows' "… ago" are written against one moment
// of the model's clock and move on together when the first of them would
// read differently.
class FromOtherMac : public QWidget {
    Q_OBJECT
public:
    explicit FromOtherMac(WendleModel& model, QWidget* parent = nullptr);

    // The rows as shown, for the views' tests and the screenshots.
    struct Row {
        QUuid id;
        QString title;
        QString subtitle;
        QWidget* row = nullptr;
        CrumbTitle* titleLabel = nullptr;  // cut to the row, whole in its tooltip
        PlanningLabel* subtitleLabel = nullptr;
        QWidget* button = nullptr;  // none while it is being brought here
        QString progress;           // the progress line while it is
        PlanningLabel* progressLabel = nullptr;
        QProgressBar* bar = nullptr;
    };
    const std::vector<Row>& rows() const { return rows_; }

private:
    void follow();
    // A row of the board, with the button or, while it is being brought here, the progress.
    Row makeRow(const WaitingBoard& board, bool bringing);
    // The row's words and progress as they are now.
    void showRow(Row& shown, const WaitingBoard& board);
    // The subtitles against the model's time now.
    void retell();
    QString subtitleOf(const WaitingBoard& board) const;
    void wakeAtTheNextStep();

    WendleModel& model_;
    WrittenMoment written_;
    QVBoxLayout* list_;
    std::vector<Row> rows_;
};

}  // namespace wendle
