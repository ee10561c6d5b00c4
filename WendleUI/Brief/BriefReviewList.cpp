/*
 * Turns a job and its targets into a column of rows, and decides at each showJob whether the rows
 * can stay. A list of strings, one for each target, is compared with the last one: if it differs,
 * rebuild makes every row again, and then in either case the proposal rows are brought up to date
 * in place. Ticks and edits from the rows are passed on as the list's own signals; the list never
 * changes the job itself.
 */
#include "WendleUI/Brief/BriefReviewList.h"

#include "VeskarUI/Kit/Look.h"
#include "WendleModel/Briefs/BoardBriefs.h"
#include "WendleUI/Brief/BriefProposalRow.h"
#include "WendleUI/Brief/BriefSheetWords.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/TypedText.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

namespace wendle {

namespace {

constexpr int kMissingMark = 13;

}  // namespace

BriefReviewList::BriefReviewList(QWidget* parent) : QWidget(parent), column_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("briefReview"));
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(10);
    // The stretch stays last and takes the spare height, so a few rows sit at the top instead of
    // spreading out.
    column_->addStretch(1);
}

void BriefReviewList::showJob(const BriefJob& job, const std::vector<BriefTarget>& targets, const Board* board) {
    // For targets with ids "a" and "b" and a result for "a" only, the shape is "a+", "b-".
    // Changing the text of a result leaves it alone, while a result gained or lost, or a target
    // added, removed or moved, changes it.
    QStringList shape;
    for (const BriefTarget& target : targets)
        shape << target.id() + (job.results.count(target) ? QStringLiteral("+") : QStringLiteral("-"));
    if (shape != shape_) {
        shape_ = shape;
        rebuild(job, targets);
    }
    for (BriefProposalRow* row : proposals_) {
        const BriefTarget& target = row->target();
        const auto proposal = job.results.find(target);
        const auto check = job.checks.find(target);
        BriefProposalRow::Shown shown;
        // The shape gives a proposal row only to targets with a result; should one be absent, the
        // editor's own text is handed back, so showJob leaves it untouched.
        shown.proposal = proposal == job.results.end() ? typedText(*row->editor()->document()) : proposal->second;
        shown.chosen = job.chosen.count(target) > 0;
        if (check != job.checks.end()) shown.check = check->second;
        // Read from the board at each call, so the note follows text put in or cleared while the
        // list is up.
        shown.filled = !BoardBriefs::boxText(board, target).isEmpty();
        row->showJob(shown);
    }
}

void BriefReviewList::rebuild(const BriefJob& job, const std::vector<BriefTarget>& targets) {
    for (QWidget* row : rows_) {
        row->hide();
        // Deletion waits for the event loop, as a row may still be in the middle of sending a
        // signal; hiding it first takes it out of the layout at once.
        row->deleteLater();
    }
    rows_.clear();
    // All the lists go together: the marks and proposals belong to the rows just given up, and a
    // pointer left behind would dangle after their deletion.
    marks_.clear();
    proposals_.clear();
    missing_.clear();
    int at = 0;
    for (const BriefTarget& target : targets) {
        QWidget* row = nullptr;
        if (job.results.count(target)) {
            auto* proposal = new BriefProposalRow(target, this);
            connect(proposal, &BriefProposalRow::ticked, this, &BriefReviewList::ticked);
            connect(proposal, &BriefProposalRow::edited, this, &BriefReviewList::edited);
            proposals_.push_back(proposal);
            row = proposal;
        } else {
            row = missingRow(target);
            missing_ << target.field.label;
        }
        rows_.push_back(row);
        // Inserting at a rising index keeps the order of the targets and stays ahead of the
        // stretch.
        column_->insertWidget(at++, row);
    }
    tintMarks();
}

void BriefReviewList::tintMarks() {
    const QPixmap mark = Look::tinted(QStringLiteral("minus.circle"), Planning::inkFaint().in(palette()), kMissingMark,
                                      devicePixelRatioF());
    for (QLabel* label : marks_) label->setPixmap(mark);
}

// Switched to dark or back while the list is up, the marks take the new ink.
void BriefReviewList::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) tintMarks();
}

// Adds its mark to marks_ without a picture, so it has to run after rebuild has cleared that list
// and before tintMarks paints it.
QWidget* BriefReviewList::missingRow(const BriefTarget& target) {
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("briefMissing"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 4, 12, 4);
    line->setSpacing(10);
    auto* mark = new QLabel(row);
    marks_.push_back(mark);
    line->addWidget(mark);
    line->addWidget(new PlanningLabel(target.field.label, planningFont(12.5, QFont::DemiBold), Planning::inkSoft(), row));
    line->addWidget(new PlanningLabel(BriefSheetWords::notInTheBrief(), planningFont(12), Planning::inkFaint(), row));
    line->addStretch(1);
    return row;
}

}  // namespace wendle
