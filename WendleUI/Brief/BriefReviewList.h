#pragma once
#include "WendleCore/Board/Board.h"
#include "WendleModel/Briefs/BriefJob.h"
#include "WendleModel/Briefs/BriefTarget.h"

#include <QStringList>
#include <QWidget>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace wendle {

class BriefProposalRow;

// The review list of the brief sheet: one row for every box a brief can fill,
// in the board's order: a card with its proposal for each box the brief gave
// something for, a short "Not in the brief" row for the others. The rows are
// made again only when the boxes or what the brief covered changed; otherwise
// they follow the job in place, so typing in a proposal keeps its place.
class BriefReviewList final : public QWidget {
    Q_OBJECT
public:
    explicit BriefReviewList(QWidget* parent = nullptr);
    // `board` is the board as it is now (none: gone), for the boxes that hold text.
    void showJob(const BriefJob& job, const std::vector<BriefTarget>& targets, const Board* board);

    const std::vector<BriefProposalRow*>& proposals() const { return proposals_; }
    // The boxes shown as not in the brief, by their names.
    const QStringList& missing() const { return missing_; }

signals:
    void ticked(const BriefTarget& target, bool chosen);
    void edited(const BriefTarget& target, const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild(const BriefJob& job, const std::vector<BriefTarget>& targets);
    QWidget* missingRow(const BriefTarget& target);
    // The marks of the "Not in the brief" rows in the palette's faint ink.
    void tintMarks();

    QVBoxLayout* column_;
    QStringList shape_;  // each row's target id and whether it has a proposal
    std::vector<BriefProposalRow*> proposals_;
    QStringList missing_;
    std::vector<QWidget*> rows_;
    std::vector<QLabel*> marks_;  // of the "Not in the brief" rows
};

}  // namespace wendle
