#pragma once
#include "WendleCore/Handoff/WaitingBoard.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Small/WrittenMoment.h"

#include <QUuid>
#include <QWidget>
#include <vector>

class QVBoxLayout;

namespace wendle {

class PlanningLabel;

// The block on Home of the boards the user's other computer has left on the
// share service for this one: a row each, with its size and when it was
// sent, and "Bring It Here" or the bringing's progress. Absent, taking no
// room, while nothing waits. The rows' "… ago" are written against one moment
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
        PlanningLabel* subtitleLabel = nullptr;
        QWidget* button = nullptr;  // none while it is being brought here
        QString progress;           // the progress line while it is
    };
    const std::vector<Row>& rows() const { return rows_; }

private:
    void follow();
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
