/*
 * Draws one shared board as a checkable row with five texts in four columns. showFacts() stores
 * the plain texts in shown_ and fills the labels from them, while texts() reads shown_ back for
 * the row's accessible name. The button base supplies clicking and checking; the row paints its
 * own background and border from the checked, hover and focus states.
 */
#include "WendleUI/Share/SharedRow.h"

#include "VeskarUI/Kit/LongWords.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <array>

namespace wendle {

namespace {
constexpr int kSharedStateWidth = 110;
constexpr int kSharedOpenedWidth = 120;
constexpr int kSharedReplyWidth = 240;
// Letters in a row past which a line may break, so that a title typed as one
// run, or a client's name, stays inside its column.
constexpr int kSharedUnbrokenRun = 16;
}  // namespace

SharedRow::SharedRow(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(16);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    title_ = new PlanningLabel(QString(), planningFont(14, QFont::DemiBold), Planning::ink(), this);
    client_ = new PlanningLabel(QString(), planningFont(12), Planning::inkSoft(), this);
    names->addWidget(title_);
    names->addWidget(client_);
    row->addLayout(names, 1);
    state_ = new PlanningLabel(QString(), planningFont(12, QFont::DemiBold), Planning::ink(), this);
    opened_ = new PlanningLabel(QString(), planningFont(12), Planning::inkSoft(), this);
    reply_ = new PlanningLabel(QString(), planningFont(12), Planning::inkSoft(), this);
    // Columns of one width in every row; long names and replies wrap.
    state_->setFixedWidth(kSharedStateWidth);
    opened_->setFixedWidth(kSharedOpenedWidth);
    reply_->setFixedWidth(kSharedReplyWidth);
    row->addWidget(state_);
    row->addWidget(opened_);
    row->addWidget(reply_);
    for (PlanningLabel* label : {title_, client_, state_, opened_, reply_}) {
        // The labels cover much of the row, so they let the mouse through and the whole row
        // answers as one button.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setWordWrap(true);
    }
    // Only this column stretches, so it needs a floor. The layout then asks for at least 666: 120
    // + 110 + 120 + 240 for the columns, 48 for three gaps and 28 for the margins.
    title_->setMinimumWidth(120);
    client_->setMinimumWidth(120);
}

void SharedRow::showFacts(const Facts& facts) {
    board_ = facts.board;
    // The order has to match `labels` below, since the loop pairs the two by index.
    shown_ = {facts.title, facts.client, facts.state, facts.opened, facts.reply};
    const std::array<PlanningLabel*, 5> labels{title_, client_, state_, opened_, reply_};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        labels[i]->setText(withBreaksInLongRuns(shown_[i], kSharedUnbrokenRun));
        // Gets the text without the added breaks, so a screen reader is given the title as it was
        // written.
        labels[i]->setAccessibleName(shown_[i]);
    }
    // A hidden label takes no room in the layout, so a row without a client has no blank second
    // line.
    client_->setVisible(!facts.client.isEmpty());
    // Has to follow the assignment to shown_, which texts() reads.
    setAccessibleName(texts().join(QStringLiteral(", ")));
}

QStringList SharedRow::texts() const {
    QStringList out;
    for (const QString& text : shown_)
        if (!text.isEmpty()) out << text;
    return out;
}

QSize SharedRow::sizeHint() const { return layout()->sizeHint(); }

bool SharedRow::hasHeightForWidth() const { return layout()->hasHeightForWidth(); }

// The labels wrap, so a narrower row needs more height; the layout knows how much, margins
// included.
int SharedRow::heightForWidth(int width) const { return layout()->totalHeightForWidth(width); }

void SharedRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Moved in by half a pixel so that a border one wide fills whole pixels: in a row 200 wide the
    // path runs from 0.5 to 199.5 and the pen covers 0 to 200.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    // Being checked wins over the mouse, so a picked row keeps its fill while hovered.
    p.fillPath(shape, (isChecked() ? Planning::pickFill() : over_ ? Planning::well() : Planning::surface()).in(this));
    p.setPen(QPen(hasFocus() ? Planning::systemBlue(palette()) : Planning::edge().in(this), hasFocus() ? 2 : 1));
    p.drawPath(shape);
}

void SharedRow::enterEvent(QEnterEvent* event) {
    // paintEvent() reads over_, so each change of it has to ask for a repaint.
    over_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SharedRow::leaveEvent(QEvent* event) {
    over_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

}  // namespace wendle
