#pragma once
#include "WendleModel/WendleModel.h"
#include "WendleUI/Small/WrittenMoment.h"

#include <QWidget>
#include <optional>
#include <vector>

class QButtonGroup;
class QVBoxLayout;

namespace wendle {

class PlanningLabel;
class SharedRow;

// The "Shared with clients" screen: a row for each board whose client link is
// on, the newest published first, and for the picked row (none at first) its
// replies and its openings by device. Each time it shows it asks the service
// for the listed boards' activity; what comes back lands in the boards. Its
// "… ago" are written against one moment of the model's clock and move on
// together when the first of them would read differently.
class SharedView final : public QWidget {
    Q_OBJECT
public:
    explicit SharedView(WendleModel& model, QWidget* parent = nullptr);

    // The boards listed, in their order.
    std::vector<QUuid> listed() const;
    const std::vector<SharedRow*>& rows() const { return rows_; }
    PlanningLabel* emptyLine() const { return empty_; }
    const std::optional<QUuid>& picked() const { return picked_; }
    void pick(std::optional<QUuid> board);
    // The picked row's words: each reply, then each device's openings, in order.
    QStringList detailTexts() const;
    QWidget* detail() const { return detail_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void follow();
    void showDetail();

    WendleModel& model_;
    WrittenMoment written_;
    PlanningLabel* empty_;
    QVBoxLayout* list_;
    QButtonGroup* group_;
    std::vector<SharedRow*> rows_;
    QWidget* detail_;
    QVBoxLayout* detailColumn_;
    std::optional<QUuid> picked_;
};

}  // namespace wendle
