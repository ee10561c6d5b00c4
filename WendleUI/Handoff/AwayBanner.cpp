/*
 * Shows how a project's handoff stands, as a strip rewritten from the handoff state at each
 * change. The constructor, setBoard(), the model's boards field and the handoff's changed signal
 * all lead to follow(), which picks the form, writes the words and shows or hides the parts. A
 * click on the button acts on the form and project that follow() last stored. fitRest() cuts the
 * sentence to its room, both after new words and when the label is resized.
 */
#include "WendleUI/Handoff/AwayBanner.h"

#include "VeskarUI/Kit/FittedText.h"
#include "VeskarUI/Kit/Look.h"
#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Following/ModelFields.h"
#include "WendleUI/Handoff/HandoffViewWords.h"
#include "WendleUI/Handoff/LaptopMark.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/ReturnPress.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

namespace wendle {

AwayBanner::AwayBanner(WendleModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("awayBanner"));
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(10);
    row->addWidget(new LaptopMark(14, 20, this));
    lead_ = new PlanningLabel(QString(), planningFont(12.5, QFont::DemiBold), Planning::ink(), this);
    rest_ = new PlanningLabel(QString(), planningFont(12.5), Planning::ink(), this);
    rest_->setMinimumWidth(0);
    // With its size hint ignored and no minimum, the label takes the width left over, so a long
    // sentence is cut rather than holding the window wide.
    rest_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    rest_->installEventFilter(this);
    auto* words = new QHBoxLayout;
    words->setSpacing(0);
    words->addWidget(lead_);
    words->addWidget(rest_, 1);
    row->addLayout(words, 1);
    bar_ = new QProgressBar(this);
    bar_->setFixedWidth(120);
    bar_->setRange(0, 1000);
    bar_->setTextVisible(false);
    row->addWidget(bar_);
    row->addSpacing(8);
    button_ = new QPushButton(this);
    button_->setObjectName(QStringLiteral("awayBannerButton"));
    ReturnPress::on(button_);
    row->addWidget(button_);
    // One button serves two forms, so the click looks at the current one; in the other forms it
    // does nothing.
    connect(button_, &QPushButton::clicked, this, [this] {
        if (form_ == Form::away) model_.handoff().setAskTakeBack(project_);
        else if (form_ == Form::back) model_.handoff().bringHere(project_);
    });
    ModelFields::follow(model_, this, {WendleModel::Field::boards}, [this] { follow(); });
    connect(&model_.handoff(), &BoardHandoff::changed, this, [this] { follow(); });
    follow();
}

void AwayBanner::setBoard(const QUuid& board) {
    board_ = board;
    follow();
}

// Built from the whole second part, not from the label, which may hold a cut one. Nothing is put
// between the two parts.
QString AwayBanner::text() const { return lead_->text() + restWhole_; }

void AwayBanner::follow() {
    const BoardHandoff& handoff = model_.handoff();
    const std::optional<Board> project = board_.isNull() ? std::nullopt : handoff.awayProject(board_);
    if (!project) {
        form_ = Form::none;
        setVisible(false);
        return;
    }
    // The handoff's progress, waiting state and actions go by the project's id, which need not be
    // the id of the board shown.
    project_ = project->id;
    const auto progress = handoff.handoffProgress().find(project_);
    // Progress is tested first, so a move under way shows its bar whether or not the project is
    // also waiting.
    if (progress != handoff.handoffProgress().end()) {
        form_ = Form::progress;
        lead_->setText(QString());
        restWhole_ = progress->second.text();
        // The bar runs from 0 to 1000 and int() drops the remainder: a fraction of 0.4256 sets
        // 425.
        bar_->setValue(int(progress->second.fraction() * 1000));
    } else if (!handoff.waiting(project_)) {
        form_ = Form::away;
        lead_->setText(HandoffViewWords::awayLead());
        restWhole_ = HandoffViewWords::awaySince(HandoffViewWords::awayMoment(project->away->sentAt));
        button_->setText(HandoffViewWords::takeBackItem());
    } else {
        form_ = Form::back;
        lead_->setText(HandoffViewWords::backHere());
        restWhole_.clear();
        button_->setText(HandoffViewWords::bringHere());
    }
    // Only "Bring It Here" is the prominent one.
    button_->setDefault(form_ == Form::back);
    lead_->setVisible(!lead_->text().isEmpty());
    // Needed here as well as on resize, because new words in a label of the same width bring no
    // resize event. It comes after the lead's text is set, since the tip is made from both parts.
    fitRest();
    bar_->setVisible(form_ == Form::progress);
    // The keyboard on the button stays with the banner while its project
    // moves (it would pass on to the board below), and comes back to the
    // button once there is one again; also while an alert over the window
    // has it, which gives it back to the window's own focus.
    const QWidget* held = window()->focusWidget();
    const bool keyboardHere = held && (held == this || held == button_);
    // The order counts: the banner takes the keyboard before the button is hidden, as Qt moves the
    // focus on from a widget that hides, and the button gets it back only after it is visible
    // again.
    if (keyboardHere && form_ == Form::progress) setFocus(Qt::OtherFocusReason);
    button_->setVisible(form_ != Form::progress);
    if (keyboardHere && form_ != Form::progress) button_->setFocus(Qt::OtherFocusReason);
    setVisible(true);
    update();
}

bool AwayBanner::eventFilter(QObject* watched, QEvent* event) {
    if (watched == rest_ && event->type() == QEvent::Resize) fitRest();
    return QWidget::eventFilter(watched, event);
}

void AwayBanner::fitRest() {
    // Cut from the whole sentence each time, not from what the label shows, so the words come back
    // when the window widens.
    const QString shown = FittedText::elidedLine(restWhole_, rest_->font(), rest_->contentsRect().width());
    if (rest_->text() != shown) rest_->setText(shown);
    const QString tip = shown == restWhole_ ? QString() : Look::plainTip(text());
    // Both labels get the tip, since the sentence runs across them; an empty one clears a tip left
    // from a narrower width.
    for (QLabel* words : {lead_, rest_})
        if (words->toolTip() != tip) words->setToolTip(tip);
}

void AwayBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QColor tint = Planning::systemBlue(palette());
    tint.setAlphaF(0.08);
    p.fillRect(rect(), tint);
    // Drawn over the tint as the bottom half point: at a height of 38 it covers 37.5 to 38.
    p.fillRect(QRectF(0, height() - 0.5, width(), 0.5), Planning::edge().in(this));
}

}  // namespace wendle
