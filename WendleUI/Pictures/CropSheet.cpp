#include "WendleUI/Pictures/CropSheet.h"

#include "Common/Tasks.h"
#include "VeskarUI/Kit/Look.h"
#include "WendleMedia/PictureLook.h"
#include "WendleModel/WendleWords.h"
#include "WendleUI/Pictures/CropArea.h"
#include "WendleUI/Pictures/CropWords.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/ReturnPress.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace wendle {

namespace {

QToolButton* symbolButton(const QString& symbol, const QString& help, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(Look::icon(symbol));
    button->setToolTip(help);
    button->setAccessibleName(help);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAutoRaise(true);
    // Return turns or flips, as Space does, rather than close the sheet.
    ReturnPress::on(button);
    return button;
}

std::optional<MediaItem> pictureOf(const WendleModel& model, const CropJob& job) {
    return job.isShotFrame() ? model.pictures().shotFramePicture(job) : model.pictures().picture(job.picture, job.boardID);
}

}  // namespace

CropSheet::CropSheet(WendleModel& model, CropJob job, QWidget* parent)
    : QDialog(parent), model_(model), job_(std::move(job)), item_(pictureOf(model_, job_)), editing_(job_.isShotFrame()) {
    setObjectName(QStringLiteral("cropSheet"));
    setWindowTitle(CropWords::title(job_.isShotFrame()));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->addWidget(new PlanningLabel(CropWords::title(job_.isShotFrame()), planningFont(15, QFont::DemiBold), Planning::ink(), this));
    header->addStretch(1);
    header->addWidget(new PlanningLabel(CropWords::note(job_.isShotFrame()), planningFont(12), Planning::inkSoft(), this));
    column->addLayout(header);

    area_ = new CropArea(editing_, this);
    column->addWidget(area_, 0, Qt::AlignHCenter);
    column->addLayout(makeControls());
    connect(area_, &CropArea::boxChanged, this, [this] { showChoice(); });
    load();
    area_->setFocus();
}

QLayout* CropSheet::makeControls() {
    auto* turns = new QHBoxLayout;
    turns->setSpacing(8);
    turnLeft_ = symbolButton(QStringLiteral("rotate.left"), CropWords::turnLeft(), this);
    turnRight_ = symbolButton(QStringLiteral("rotate.right"), CropWords::turnRight(), this);
    flip_ = symbolButton(QStringLiteral("arrow.left.and.right.righttriangle.left.righttriangle.right"), CropWords::flip(), this);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setFixedHeight(18);
    for (QWidget* w : std::initializer_list<QWidget*>{turnLeft_, turnRight_, flip_, divider, makeChoices()}) turns->addWidget(w);
    connect(turnLeft_, &QAbstractButton::clicked, this, [this] { editing_.turn(-1); showPreview(); });
    connect(turnRight_, &QAbstractButton::clicked, this, [this] { editing_.turn(1); showPreview(); });
    connect(flip_, &QAbstractButton::clicked, this, [this] { editing_.flip(); showPreview(); });

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    reset_ = new QPushButton(CropWords::reset(), this);
    cancel_ = new QPushButton(CropWords::cancel(), this);
    done_ = new QPushButton(CropWords::done(job_.newFrame.has_value()), this);
    reset_->setAutoDefault(false);
    cancel_->setAutoDefault(false);
    // Return on a focused Reset or Cancel does what it says: left to the
    // sheet, it would store the edits and close.
    ReturnPress::on(reset_);
    ReturnPress::on(cancel_);
    done_->setDefault(true);
    for (QPushButton* b : {reset_, cancel_, done_}) buttons->addWidget(b);
    connect(reset_, &QPushButton::clicked, this, [this] { editing_.reset(); showPreview(); });
    connect(cancel_, &QPushButton::clicked, this, &CropSheet::cancel);
    connect(done_, &QPushButton::clicked, this, &CropSheet::confirm);

    auto* rows = new QVBoxLayout;
    rows->setSpacing(8);
    // A board picture keeps everything on one row while it fits the sheet;
    // where this desktop's buttons are too wide for that, the buttons go down
    // to a row of their own, as they do for a shot's frame.
    const int room = kWidth - 2 * 18;
    if (!job_.isShotFrame() && turns->sizeHint().width() + turns->spacing() + buttons->sizeHint().width() <= room) {
        turns->addStretch(1);
        turns->addLayout(buttons);
        rows->addLayout(turns);
        return rows;
    }
    turns->addStretch(1);
    rows->addLayout(turns);
    auto* second = new QHBoxLayout;
    second->setSpacing(8);
    if (job_.isShotFrame())
        second->addWidget(new PlanningLabel(CropWords::frameHint(), planningFont(12), Planning::inkSoft(), this));
    second->addStretch(1);
    second->addLayout(buttons);
    rows->addLayout(second);
    return rows;
}

QWidget* CropSheet::makeChoices() {
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("cropChoices"));
    box->setAccessibleName(CropWords::aspect());
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    choices_ = new QButtonGroup(this);
    choices_->setExclusive(true);
    const auto& all = editing_.choices();
    for (std::size_t i = 0; i < all.size(); ++i) {
        auto* segment = new QToolButton(box);
        segment->setText(all[i].label);
        segment->setCheckable(true);
        segment->setFocusPolicy(Qt::StrongFocus);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        ReturnPress::on(segment);  // picks the aspect rather than close the sheet
        choices_->addButton(segment, int(i));
        row->addWidget(segment);
    }
    // The control's own width, widened where a segment's label needs more.
    box->setFixedWidth(std::max(job_.isShotFrame() ? 360 : 300, row->sizeHint().width()));
    connect(choices_, &QButtonGroup::idClicked, this, [this](int i) {
        editing_.setRatio(editing_.choices()[std::size_t(i)].value);
        area_->update();
        showChoice();
    });
    return box;
}

QAbstractButton* CropSheet::choiceButton(std::size_t index) const { return choices_->button(int(index)); }

void CropSheet::load() {
    if (!item_) {
        editing_.load(std::nullopt, std::nullopt);
        showChoice();
        return;
    }
    // The stored edits come into the state with the picture: until then
    // nothing may be stored or changed, or Done would put the starting state
    // over the picture's edits and the read would then undo what was changed.
    setEditable(false);
    Tasks::whenFinished<QImage>(this, model_.pictures().readSheetPicture(*item_), [this](const QFuture<QImage>& read) {
        base_ = read.resultCount() ? read.result() : QImage();
        loaded_ = true;
        editing_.load(item_->edits, base_.isNull() ? std::nullopt : std::optional<QSizeF>(QSizeF(base_.size())));
        setEditable(true);
        showPreview();
    });
    showChoice();
}

void CropSheet::setEditable(bool on) {
    for (QAbstractButton* b : choices_->buttons()) b->setEnabled(on);
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{turnLeft_, turnRight_, flip_, reset_, done_}) b->setEnabled(on);
}

void CropSheet::showPreview() {
    if (!base_.isNull()) area_->setPreview(PictureLook::apply(base_, PictureEdits(editing_.turns(), editing_.flipped(), std::nullopt)));
    area_->update();
    showChoice();
}

void CropSheet::showChoice() {
    if (QAbstractButton* chosen = choices_->button(int(editing_.chosenIndex()))) chosen->setChecked(true);
}

void CropSheet::confirm() {
    const PictureEdits edits = editing_.edits();
    // A photo dropped on the picture or the shot's frame meanwhile (or an undo
    // that put the one before back) is not the picture the box was drawn on:
    // the box is not put on it, and the user hears that it was not.
    const std::optional<MediaItem> now = pictureOf(model_, job_);
    if (item_ && now && now->file != item_->file) model_.setProblem(WendleWords::cropNotKept());
    else if (job_.isShotFrame()) model_.pictures().setShotFrameEdits(edits, job_);
    else model_.pictures().setEdits(edits, job_.picture, job_.boardID);
    model_.pictures().setCropJob(std::nullopt);
    accept();
}

void CropSheet::cancel() {
    model_.pictures().setCropJob(std::nullopt);
    reject();
}

void CropSheet::registerWith(SheetPresenter& presenter) {
    SheetPresenter::Row row;
    row.order = 9;
    row.name = QStringLiteral("crop");
    row.wanted = [](WendleModel& m) { return m.pictures().cropJob().has_value(); };
    row.key = [](WendleModel& m) { return m.pictures().cropJob() ? m.pictures().cropJob()->id.toString() : QString(); };
    row.make = [](WendleModel& m, QWidget* parent) -> QDialog* { return new CropSheet(m, *m.pictures().cropJob(), parent); };
    row.dismissed = [](WendleModel& m) { m.pictures().setCropJob(std::nullopt); };
    row.watch = [](WendleModel& m, QObject* context, std::function<void()> asked) {
        QObject::connect(&m.pictures(), &BoardPictures::changed, context, std::move(asked));
    };
    presenter.add(std::move(row));
}

void CropSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Planning::page().in(this));
}

}  // namespace wendle
