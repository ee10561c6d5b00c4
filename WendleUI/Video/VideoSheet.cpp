#include "WendleUI/Video/VideoSheet.h"

#include "VeskarUI/Kit/Look.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Video/PlaceTile.h"
#include "WendleUI/Video/VideoSheetWords.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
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

    auto* places = new QHBoxLayout;
    places->setSpacing(12);
    hero_ = new PlaceTile(QStringLiteral("play.circle.fill"), this);
    board_ = new PlaceTile(QStringLiteral("film"), this);
    places->addWidget(hero_, 1);
    places->addWidget(board_, 1);
    column->addLayout(places);
    connect(hero_, &QAbstractButton::clicked, this, [this] { model_.setVideoPlace(VideoPlace::hero); });
    connect(board_, &QAbstractButton::clicked, this, [this] { model_.setVideoPlace(VideoPlace::board); });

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
        model_.setVideo(std::nullopt);
        reject();
    });
    connect(add_, &QPushButton::clicked, this, [this] { model_.addVideo(); });

    connect(&model_, &WendleModel::changed, this, [this](WendleModel::Field field) {
        if (field == WendleModel::Field::video) follow();
    });
    follow();
    add_->setFocus();
}

void VideoSheet::follow() {
    const std::optional<VideoJob>& job = model_.video();
    if (!job) return;
    const std::optional<double> length = job->info ? std::optional<double>(job->info->duration) : std::nullopt;
    file_->setText(VideoSheetWords::fileLine(QFileInfo(job->url).fileName(), length));
    failure_->setVisible(job->failed.has_value());
    failed_->setText(job->failed.value_or(QString()));
    failedNote_->setText(job->failedNote.value_or(QString()));
    failedNote_->setVisible(job->failedNote.has_value());

    const std::optional<Board> board = model_.board(job->boardID);
    const bool reading = !job->info && !job->failed;
    const std::optional<QImage> poster = job->info ? job->info->poster : std::nullopt;
    hero_->show({VideoSheetWords::heroTitle(), VideoSheetWords::heroLine(board && !board->heroVideos().empty()), poster, reading});
    board_->show({VideoSheetWords::boardTitle(), VideoSheetWords::boardLine(job->at.has_value()), poster, reading});
    (job->place == VideoPlace::hero ? hero_ : board_)->setChecked(true);
    hero_->setEnabled(!job->adding);
    board_->setEnabled(!job->adding);

    copying_->setVisible(job->copying);
    add_->setText(VideoSheetWords::add(job->place));
    add_->setEnabled(!job->adding && job->info.has_value());
    // A failure or the copying note that comes or goes changes the height.
    adjustSize();
}

Presenter::Row VideoSheet::presenterRow() {
    Presenter::Row row;
    row.order = 8;
    row.name = QStringLiteral("video");
    row.wanted = [](WendleModel& m) { return m.video().has_value(); };
    row.key = [](WendleModel& m) { return m.video() ? m.video()->id.toString() : QString(); };
    row.make = [](WendleModel& m, QWidget* parent) -> QDialog* { return new VideoSheet(m, parent); };
    row.dismissed = [](WendleModel& m) { m.setVideo(std::nullopt); };
    return row;
}

void VideoSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Planning::page().in(this));
}

}  // namespace wendle
