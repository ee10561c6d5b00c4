/*
 * Builds the dialog's rows once and then keeps them in step with the model's video job. Data runs
 * one way round: a control calls the model's videos, their changed signal calls follow, and follow
 * rewrites texts, visibility and enabled states from the job. It ends in fitHeight, because rows
 * that come and go change how tall the fixed-size sheet must be. registerWith tells the presenter
 * when a sheet is wanted, how to make it and how to clear the job once it is dismissed.
 */
#include "WendleUI/Video/VideoSheet.h"

#include "VeskarUI/Kit/Look.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/SheetRoom.h"
#include "WendleUI/Video/FrameResults.h"
#include "WendleUI/Video/PlaceTile.h"
#include "WendleUI/Video/VideoSheetWords.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <algorithm>
#include <cmath>
#include <QPushButton>
#include <QVBoxLayout>

namespace wendle {

VideoSheet::VideoSheet(WendleModel& model, QWidget* parent) : QDialog(parent), model_(model) {
    setObjectName(QStringLiteral("videoSheet"));
    setWindowTitle(VideoSheetWords::title());
    setWindowModality(Qt::WindowModal);
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(22, 22, 22, 22);
    column->setSpacing(18);

    auto* header = new QVBoxLayout;
    header->setSpacing(3);
    title_ = new PlanningLabel(VideoSheetWords::title(), planningFont(22, QFont::Black, -0.8), Planning::ink(), this);
    file_ = new PlanningLabel(QString(), planningFont(12.5), Planning::inkSoft(), this);
    header->addWidget(title_);
    header->addWidget(file_);
    column->addLayout(header);

    failure_ = new QWidget(this);
    auto* failureRow = new QHBoxLayout(failure_);
    failureRow->setContentsMargins(0, 0, 0, 0);
    failureRow->setSpacing(8);
    auto* mark = new QLabel(failure_);
    mark->setPixmap(Look::tinted(QStringLiteral("exclamationmark.circle.fill"), Planning::systemRed(palette()), 16,
                                 devicePixelRatioF()));
    failureRow->addWidget(mark, 0, Qt::AlignTop);
    auto* failureWords = new QVBoxLayout;
    failureWords->setSpacing(2);
    failed_ = new QLabel(failure_);
    // Plain text, so a message that looks like markup shows as written.
    failed_->setTextFormat(Qt::PlainText);
    QPalette red = failed_->palette();
    red.setColor(QPalette::WindowText, Planning::systemRed(palette()));
    failed_->setPalette(red);
    failedNote_ = new PlanningLabel(QString(), planningFont(12), Planning::inkSoft(), failure_);
    failedNote_->setWordWrap(true);
    failureWords->addWidget(failed_);
    failureWords->addWidget(failedNote_);
    failureRow->addLayout(failureWords, 1);
    column->addWidget(failure_);

    places_ = new QWidget(this);
    auto* places = new QHBoxLayout(places_);
    places->setContentsMargins(0, 0, 0, 0);
    places->setSpacing(12);
    hero_ = new PlaceTile(QStringLiteral("play.rectangle"), places_);
    board_ = new PlaceTile(QStringLiteral("film"), places_);
    places->addWidget(hero_, 1);
    places->addWidget(board_, 1);
    column->addWidget(places_);
    buildFramesArea(*column);
    // Qt has moved the tick by the time clicked is sent; the model gets the place here, and follow
    // sets the tick again from the job.
    connect(hero_, &QAbstractButton::clicked, this, [this] { model_.videos().setVideoPlace(VideoPlace::hero); });
    connect(board_, &QAbstractButton::clicked, this, [this] { model_.videos().setVideoPlace(VideoPlace::board); });

    auto* bottom = new QHBoxLayout;
    copying_ = new PlanningLabel(VideoSheetWords::keepingCopy(), planningFont(12), Planning::inkSoft(), this);
    bottom->addWidget(copying_);
    bottom->addStretch(1);
    cancel_ = new QPushButton(VideoSheetWords::cancel(), this);
    add_ = new QPushButton(this);
    add_->setDefault(true);
    bottom->addWidget(cancel_);
    bottom->addWidget(add_);
    column->addLayout(bottom);
    // Escape rejects the dialog, which the presenter hands on as closing the job.
    connect(cancel_, &QPushButton::clicked, this, [this] {
        // The job is cleared before the dialog is rejected; should follow be called in between, it
        // finds no job and returns.
        model_.videos().setVideo(std::nullopt);
        reject();
    });
    connect(add_, &QPushButton::clicked, this, [this] { model_.videos().addVideo(); });

    connect(&model_.videos(), &BoardVideos::changed, this, &VideoSheet::follow);
    // The signal tells of later changes, so the first fill is asked for here, once all rows exist:
    // follow uses the widgets without null checks.
    follow();
    add_->setFocus();
}

// Stacks the three rows that share one place in the sheet: the offer, the search and the results.
// All are built at once, and follow shows exactly one of them, so their conditions there must stay
// exclusive.
void VideoSheet::buildFramesArea(QVBoxLayout& column) {
    offer_ = new QWidget(this);
    auto* offer = new QHBoxLayout(offer_);
    offer->setContentsMargins(0, 0, 0, 0);
    offer->setSpacing(12);
    findFrames_ = new QPushButton(VideoSheetWords::findFrames(), offer_);
    findFrames_->setIcon(QIcon(Look::tinted(QStringLiteral("photo.stack"), Planning::ink().in(this), 16, devicePixelRatioF())));
    findFrames_->setMinimumHeight(32);
    findFrames_->setStyleSheet(QStringLiteral("QPushButton { padding: 4px 12px; }"));
    auto* note = new PlanningLabel(VideoSheetWords::findFramesNote(), planningFont(12), Planning::inkSoft(), offer_);
    note->setWordWrap(true);
    offer->addWidget(findFrames_, 0, Qt::AlignVCenter);
    offer->addWidget(note, 1, Qt::AlignVCenter);
    column.addWidget(offer_);
    connect(findFrames_, &QPushButton::clicked, this, [this] { model_.videos().findBestFrames(); });

    searching_ = new QWidget(this);
    auto* searching = new QVBoxLayout(searching_);
    searching->setContentsMargins(0, 6, 0, 6);
    searching->setSpacing(8);
    searchBar_ = new QProgressBar(searching_);
    // Thousandths, to match follow, which sets progress times 1000: 0.437 becomes 437.
    searchBar_->setRange(0, 1000);
    searchBar_->setTextVisible(false);
    phase_ = new PlanningLabel(QString(), planningFont(13), Planning::inkSoft(), searching_);
    searching->addWidget(searchBar_);
    searching->addWidget(phase_);
    searching->addWidget(new PlanningLabel(VideoSheetWords::searchPrivacy(), planningFont(12), Planning::inkFaint(), searching_));
    column.addWidget(searching_);

    results_ = new FrameResults(model_, this);
    column.addWidget(results_);
}

void VideoSheet::follow() {
    const std::optional<VideoJob>& job = model_.videos().video();
    if (!job) return;
    // The facts' length comes first, then the report's; with neither, the file line leaves the
    // length out.
    const std::optional<double> length = job->info     ? std::optional<double>(job->info->duration)
                                         : job->report ? std::optional<double>(job->report->duration)
                                                       : std::nullopt;
    const bool framesOnly = job->place == VideoPlace::frames;
    title_->setText(framesOnly ? VideoSheetWords::framesTitle() : VideoSheetWords::title());
    places_->setVisible(!framesOnly);
    // A name too long for the line is cut in its middle, so the length and
    // "only read, never changed" after it stay in view.
    const QMargins margins = layout()->contentsMargins();
    const QFontMetricsF metrics(file_->font());
    // The line is measured without a name, and the name gets the rest: 1040 less margins of 22 and
    // 22 is 996, so a tail 260 wide leaves 736. Where the tail alone is too wide, room goes
    // negative and is held at 0 below.
    const double room = kWidth - margins.left() - margins.right() -
                        metrics.horizontalAdvance(VideoSheetWords::fileLine(QString(), length));
    const QString name = metrics.elidedText(QFileInfo(job->url).fileName(), Qt::ElideMiddle, std::max(0.0, room));
    file_->setText(VideoSheetWords::fileLine(name, length));
    failure_->setVisible(job->failed.has_value());
    failed_->setText(job->failed.value_or(QString()));
    failedNote_->setText(job->failedNote.value_or(QString()));
    failedNote_->setVisible(job->failedNote.has_value());

    const std::optional<Board> board = model_.board(job->boardID);
    // Reading lasts until there are facts or a failure, so a failure stops the tiles' ring and,
    // without a poster, they show the film symbol.
    const bool reading = !job->info && !job->failed;
    const std::optional<QImage> poster = job->info ? job->info->poster : std::nullopt;
    // A board the model does not find counts as one without a hero.
    hero_->show({VideoSheetWords::heroTitle(), VideoSheetWords::heroLine(board && !board->heroVideos().empty()), poster, reading});
    board_->show({VideoSheetWords::boardTitle(), VideoSheetWords::boardLine(job->at.has_value()), poster, reading});
    (job->place == VideoPlace::hero ? hero_ : board_)->setChecked(true);
    hero_->setEnabled(!job->adding);
    board_->setEnabled(!job->adding);

    // The frames area: the results once found, the progress while searching, else the offer.
    results_->setVisible(job->report.has_value());
    searching_->setVisible(!job->report && job->extracting);
    offer_->setVisible(!job->report && !job->extracting);
    findFrames_->setEnabled(job->info.has_value() && !job->adding);
    searchBar_->setValue(static_cast<int>(std::lround(std::clamp(job->progress, 0.0, 1.0) * 1000)));
    phase_->setText(VideoSheetWords::searchPhase(job->progress));
    results_->follow(*job);

    copying_->setVisible(job->copying);
    // Counts exist once there is a report; before it the button names just the place. With 12
    // frames ticked and 1 loop picked the pair is 12 and 1.
    const auto counts = job->report ? std::optional<std::pair<int, int>>({static_cast<int>(job->picked.size()),
                                                                          static_cast<int>(job->loopPicked.size())})
                                    : std::nullopt;
    add_->setText(VideoSheetWords::add(job->place, counts));
    add_->setEnabled(addAllowed(*job));
    // A failure or the copying note that comes or goes changes the height.
    fitHeight();
}

void VideoSheet::fitHeight() {
    // As tall as the rows shown need at the sheet's width (a window's own
    // measure would stop at two thirds of the screen, and the found frames
    // would run under the rows below them); where that runs past the screen,
    // the grid of frames is held lower, and scrolls.
    results_->shortenGrid(0);
    // Measured with the grid at full height, since the call above undoes an earlier shortening;
    // otherwise a sheet shortened at one change could not grow back at the next.
    int tall = heightOfRows();
    // isHidden, not isVisible: the constructor gets here before the dialog is shown, when
    // isVisible is false for the results whatever follow has set.
    if (!results_->isHidden()) {
        const int room = SheetRoom::onScreen(*this);
        if (tall > room) {
            // With 1100 wanted and 900 free the grid is asked to give up 200; the height is then
            // measured again rather than taken to be 900.
            results_->shortenGrid(tall - room);
            tall = heightOfRows();
        }
    }
    setFixedHeight(tall);
    SheetRoom::keepOnScreen(*this, tall);
}

// Drops cached sizes from the inside out: the grid, the results, then the sheet. Changes deep in
// the rows would otherwise reach the outer layout through posted events, after this measure had
// already used the old sizes.
int VideoSheet::heightOfRows() {
    for (QWidget* w : {static_cast<QWidget*>(results_->grid()), static_cast<QWidget*>(results_)}) {
        w->updateGeometry();
        if (w->layout()) w->layout()->invalidate();
    }
    layout()->invalidate();
    // Without the place tiles (a search for frames alone) no row's height follows the width.
    return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(kWidth) : layout()->totalSizeHint().height();
}

bool VideoSheet::addAllowed(const VideoJob& job) {
    if (job.adding) return false;
    // A report lifts this block even if extracting is still set.
    if (job.extracting && !job.report) return false;
    if (!job.info && !job.report) return false;
    // Frames alone need a pick: 0 ticked and 1 GIF is enough, 0 and 0 is not. A hero or board
    // video may go without picks.
    if (job.place == VideoPlace::frames) return job.report && (!job.picked.empty() || !job.loopPicked.empty());
    return true;
}

void VideoSheet::registerWith(SheetPresenter& presenter) {
    SheetPresenter::Row row;
    row.order = 8;
    row.name = QStringLiteral("video");
    row.wanted = [](WendleModel& m) { return m.videos().video().has_value(); };
    // The job's id, so another job gives another key; empty while there is none.
    row.key = [](WendleModel& m) { return m.videos().video() ? m.videos().video()->id.toString() : QString(); };
    row.make = [](WendleModel& m, QWidget* parent) -> QDialog* { return new VideoSheet(m, parent); };
    // Clearing the job makes wanted false, so a sheet closed by Escape is not still asked for.
    row.dismissed = [](WendleModel& m) { m.videos().setVideo(std::nullopt); };
    row.watch = [](WendleModel& m, QObject* context, std::function<void()> asked) {
        // The connection ends when context is destroyed, so asked is not called after that.
        QObject::connect(&m.videos(), &BoardVideos::changed, context, std::move(asked));
    };
    presenter.add(std::move(row));
}

void VideoSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Planning::page().in(this));
}

}  // namespace wendle
