/*
 * Lays out the results of a video search and keeps them in step with the job. Clicks don't change
 * the tiles directly: they write a new set of picks to the model, and the display changes when
 * follow is called with the job. follow rebuilds the tiles when the report or job is another one,
 * and otherwise only refreshes ticks, texts and progress. The sets of picks hold positions in the
 * report's frames, which are also the indices into tiles_.
 */
#include "WendleUI/Video/FrameResults.h"

#include "VeskarUI/Kit/Look.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Video/FrameTile.h"
#include "WendleUI/Video/GifTag.h"
#include "WendleUI/Video/VideoSheetWords.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace wendle {

namespace {

// Works on its own copy of the set, so the job's picks stay untouched until the model is given the
// result. erase returns 0 when the position wasn't there: {1, 4} toggled at 4 becomes {1}, toggled
// at 2 becomes {1, 2, 4}.
std::set<int> toggledPick(std::set<int> picks, int position) {
    if (!picks.erase(position)) picks.insert(position);
    return picks;
}

}  // namespace

// Makes the parts that stay for the widget's life. The counts, the tick button's text and the
// tiles stay empty until follow first sees a report. The model is kept by reference and must
// outlive this widget.
FrameResults::FrameResults(WendleModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    counts_ = new PlanningLabel(QString(), planningFont(12.5, QFont::DemiBold), Planning::ink(), this);
    header->addWidget(counts_);
    // The two keys have a row of their own under the counts and buttons, so
    // neither is cut short on a narrow sheet.
    auto* keys = new QHBoxLayout;
    keys->setSpacing(14);
    auto* legend = new QHBoxLayout;
    legend->setSpacing(5);
    auto* tick = new QLabel(this);
    tick->setPixmap(Look::tinted(QStringLiteral("checkmark.circle.fill"), Planning::inkSoft().in(this), 12, devicePixelRatioF()));
    legend->addWidget(tick);
    legend->addWidget(new PlanningLabel(VideoSheetWords::bestTicked(), planningFont(12), Planning::inkSoft(), this));
    keys->addLayout(legend);
    auto* gifLegend = new QHBoxLayout;
    gifLegend->setSpacing(5);
    auto* tag = new GifTag(this);
    tag->setOn(true);
    tag->setAttribute(Qt::WA_TransparentForMouseEvents);
    tag->setFocusPolicy(Qt::NoFocus);  // a key to the tiles' toggles, not one itself
    tag->setCursor(Qt::ArrowCursor);
    gifLegend->addWidget(tag);
    gifLegend->addWidget(new PlanningLabel(VideoSheetWords::gifLegend(), planningFont(12), Planning::inkSoft(), this));
    keys->addLayout(gifLegend);
    keys->addStretch(1);
    header->addStretch(1);
    tickAll_ = new QPushButton(this);
    noGifs_ = new QPushButton(VideoSheetWords::noGifs(), this);
    for (QPushButton* b : {tickAll_, noGifs_}) b->setFont(planningFont(12));
    header->addWidget(tickAll_);
    header->addWidget(noGifs_);
    column->addLayout(header);
    column->addLayout(keys);
    connect(tickAll_, &QPushButton::clicked, this, [this] {
        const std::optional<VideoJob>& job = model_.videos().video();
        if (!job || !job->report) return;
        const int n = static_cast<int>(job->report->frames.size());
        std::set<int> all;
        // The set stays empty when every frame is already ticked, so the same button unticks: with
        // 8 frames, 3 ticked gives 0 to 7, and 8 ticked gives none.
        if (static_cast<int>(job->picked.size()) != n)
            for (int i = 0; i < n; ++i) all.insert(i);
        model_.videos().setVideoPicked(std::move(all));
    });
    connect(noGifs_, &QPushButton::clicked, this, [this] { model_.videos().setVideoLoopPicked({}); });

    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setMinimumHeight(kGridLeast);
    scroll_->setMaximumHeight(kGridMost);
    auto* inside = new QWidget(scroll_);
    inside->setAutoFillBackground(false);
    cells_ = new QGridLayout(inside);
    cells_->setContentsMargins(0, 0, 0, 0);
    cells_->setHorizontalSpacing(8);
    cells_->setVerticalSpacing(12);
    scroll_->setWidget(inside);
    scroll_->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll_);

    making_ = new QWidget(this);
    auto* makingRow = new QHBoxLayout(making_);
    makingRow->setContentsMargins(0, 0, 0, 0);
    makingRow->setSpacing(10);
    makingBar_ = new QProgressBar(making_);
    // Progress is shown in thousandths, so the bar moves in finer steps than whole percents.
    makingBar_->setRange(0, 1000);
    makingBar_->setTextVisible(false);
    makingBar_->setFixedWidth(160);
    makingWords_ = new PlanningLabel(QString(), planningFont(12), Planning::inkSoft(), making_);
    makingRow->addWidget(makingBar_);
    makingRow->addWidget(makingWords_);
    makingRow->addStretch(1);
    column->addWidget(making_);
}

void FrameResults::shortenGrid(int by) {
    // An earlier call may have fixed the height, which sets both limits, so both are put back
    // first. With 0 or less that is all there is to do.
    scroll_->setMinimumHeight(kGridLeast);
    scroll_->setMaximumHeight(kGridMost);
    if (by <= 0) return;
    const int wanted = std::clamp(scroll_->sizeHint().height(), kGridLeast, kGridMost);
    // If the frames ask for 480, by = 100 holds the grid at 380, while by = 400 would leave 80 and
    // is held at kGridSmallest, 160.
    scroll_->setFixedHeight(std::max(kGridSmallest, wanted - by));
}

void FrameResults::build(const FrameExtractor::Report& report) {
    // Deleting a tile also takes it out of the layout and ends its connections. It happens at
    // once, so build must not run from inside a tile's own signal; follow's test keeps a mere
    // change of picks from getting here.
    for (FrameTile* tile : tiles_) delete tile;
    tiles_.clear();
    const int columns = columnsFor(report.aspect);
    for (int c = 0; c < columns; ++c) cells_->setColumnStretch(c, 1);
    for (std::size_t i = 0; i < report.frames.size(); ++i) {
        const FrameExtractor::Frame& frame = report.frames[i];
        auto* tile = new FrameTile(frame.image, report.aspect, static_cast<int>(i), frame.time, cells_->parentWidget());
        const int position = static_cast<int>(i);
        connect(tile, &FrameTile::tickPressed, this, [this, position] {
            // The job is looked up at the click, not captured, since it may have changed or gone
            // since the tiles were made.
            if (const auto& job = model_.videos().video())
                model_.videos().setVideoPicked(toggledPick(job->picked, position));
        });
        connect(tile, &FrameTile::gifPressed, this, [this, position] {
            if (const auto& job = model_.videos().video())
                model_.videos().setVideoLoopPicked(toggledPick(job->loopPicked, position));
        });
        // Fills row by row: with 5 columns, position 7 lands in row 1, column 2. Top alignment
        // keeps pictures level when one caption in the row takes two lines.
        cells_->addWidget(tile, position / columns, position % columns, Qt::AlignTop);
        tiles_.push_back(tile);
    }
    // An empty row after the tiles takes spare height, so a few frames stay at the top instead of
    // spreading out.
    cells_->setRowStretch(cells_->rowCount(), 1);
}

void FrameResults::follow(const VideoJob& job) {
    if (!job.report) return;
    const FrameExtractor::Report& report = *job.report;
    // Copies of a QImage share their cache key, so a copied report doesn't cause a rebuild but
    // newly made pictures do. A report without frames counts as 0.
    const qint64 frames = report.frames.empty() ? 0 : report.frames.front().image.cacheKey();
    // The size test also guarantees one tile per frame, which the indexing in the loop below
    // relies on.
    if (builtJob_ != job.id || builtFor_ != frames || tiles_.size() != report.frames.size()) {
        build(report);
        builtJob_ = job.id;
        builtFor_ = frames;
    }
    const int n = static_cast<int>(report.frames.size());
    const int ticked = static_cast<int>(job.picked.size());
    counts_->setText(VideoSheetWords::frameCounts(n, ticked));
    tickAll_->setText(VideoSheetWords::tickAll(ticked == n));
    tickAll_->setEnabled(!job.adding);
    noGifs_->setVisible(!job.loopPicked.empty());
    noGifs_->setEnabled(!job.adding);
    for (int i = 0; i < n; ++i)
        tiles_[static_cast<std::size_t>(i)]->show(job.picked.contains(i), job.loopPicked.contains(i), job.adding);
    making_->setVisible(job.adding && !job.loopPicked.empty());
    // Clamped before scaling, so a value outside 0 to 1 stays within the bar's range; 0.4567 shows
    // as 457.
    makingBar_->setValue(static_cast<int>(std::lround(std::clamp(job.loopProgress, 0.0, 1.0) * 1000)));
    makingWords_->setText(VideoSheetWords::makingLoops(static_cast<int>(job.loopPicked.size())));
}

}  // namespace wendle
