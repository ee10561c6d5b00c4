#include "WendleUI/Handoff/FromOtherMac.h"

#include "WendleCore/RelativeDate.h"
#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Following/ModelFields.h"
#include "WendleUI/Handoff/HandoffViewWords.h"
#include "WendleUI/Handoff/LaptopMark.h"
#include "WendleUI/Small/CrumbTitle.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <utility>

namespace wendle {

namespace {

// One waiting board: the surface with a half-point edge.
class WaitingRow : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Planning::surface().in(this));
        p.setPen(QPen(Planning::edge().in(this), 0.5));
        p.drawRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25));
    }
};

}  // namespace

FromOtherMac::FromOtherMac(WendleModel& model, QWidget* parent)
    : QWidget(parent), model_(model), written_(model.clock()) {
    setObjectName(QStringLiteral("fromOtherMac"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 22);
    column->setSpacing(8);
    column->addWidget(new PlanningLabel(HandoffViewWords::fromOtherComputer(), planningFont(13, QFont::DemiBold),
                                        Planning::inkSoft(), this));
    list_ = new QVBoxLayout;
    list_->setSpacing(8);
    column->addLayout(list_);
    ModelFields::follow(model_, this, {WendleModel::Field::boards}, [this] { follow(); });
    connect(&model_.handoff(), &BoardHandoff::changed, this, [this](BoardHandoff::Field f) {
        if (f == BoardHandoff::Field::waitingBoards || f == BoardHandoff::Field::handoffProgress) follow();
    });
    follow();
}

void FromOtherMac::follow() {
    written_.take();
    const BoardHandoff& handoff = model_.handoff();
    std::vector<Row> before = std::move(rows_);
    rows_.clear();
    // The board whose row has the keyboard: it stays with that board's row
    // when the row is made again, and never passes to another board's button
    // (also while an alert over the window has it, and gives it back after).
    std::optional<QUuid> keyboardOn;
    if (QWidget* focused = window()->focusWidget())
        for (const Row& r : before)
            if (r.row && (focused == r.row || r.row->isAncestorOf(focused))) keyboardOn = r.id;
    for (const WaitingBoard& w : handoff.waitingBoards()) {
        const bool bringing = handoff.handoffProgress().count(w.id) > 0;
        const auto kept = std::find_if(before.begin(), before.end(), [&](const Row& r) {
            return r.row && r.id == w.id && (r.button == nullptr) == bringing;
        });
        Row shown = kept != before.end() ? std::exchange(*kept, Row{}) : makeRow(w, bringing);
        showRow(shown, w);
        rows_.push_back(std::move(shown));
    }
    // A row may be going from inside its own button's click: it leaves the
    // list now and is deleted once that is over.
    for (Row& r : before) {
        if (!r.row) continue;
        list_->removeWidget(r.row);
        r.row->hide();
        r.row->deleteLater();
    }
    // The rows in the list's order; one kept stays the widget it was.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (list_->indexOf(rows_[i].row) == int(i)) continue;
        list_->removeWidget(rows_[i].row);
        list_->insertWidget(int(i), rows_[i].row);
    }
    for (const Row& r : rows_) r.row->show();  // at once, not once the layout gets to it
    if (keyboardOn)
        for (const Row& r : rows_)
            if (r.id == *keyboardOn && window()->focusWidget() != (r.button ? r.button : r.row))
                // The progress row takes no Tab of its own: it holds the keyboard only till it moves on.
                (r.button ? r.button : r.row)->setFocus(Qt::OtherFocusReason);
    // Tab reaches the buttons as the rows are drawn, before what lies below
    // the block: a row made later would come last of all. They follow the
    // last control before the block (the block itself takes no focus, and an
    // order set after such a widget is not kept).
    QWidget* previous = previousInFocusChain();
    while (previous != this && (!(previous->focusPolicy() & Qt::TabFocus) || isAncestorOf(previous)))
        previous = previous->previousInFocusChain();
    // A row being brought here is no stop of its own but keeps its place,
    // so that Tab from it when it holds the keyboard goes on to the next row.
    for (const Row& r : rows_) {
        if (previous == this) continue;
        QWidget* stop = r.button ? r.button : r.row;
        setTabOrder(previous, stop);
        previous = stop;
    }
    setVisible(!rows_.empty());
    wakeAtTheNextStep();
}

FromOtherMac::Row FromOtherMac::makeRow(const WaitingBoard& w, bool bringing) {
    Row shown{w.id, w.title, QString(), new WaitingRow(this)};
    auto* line = new QHBoxLayout(shown.row);
    line->setContentsMargins(14, 10, 14, 10);
    line->setSpacing(12);
    line->addWidget(new LaptopMark(16, 22, shown.row));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    shown.titleLabel = new CrumbTitle(planningFont(14, QFont::DemiBold), Planning::ink(), shown.row);
    titles->addWidget(shown.titleLabel);
    shown.subtitleLabel = new PlanningLabel(QString(), planningFont(12), Planning::inkSoft(), shown.row);
    titles->addWidget(shown.subtitleLabel);
    line->addLayout(titles, 1);
    line->addSpacing(12);
    if (bringing) {
        // Not a Tab stop, but placed in the order (which takes no widget
        // without any focus) for the keyboard it may hold.
        shown.row->setFocusPolicy(Qt::ClickFocus);
        shown.progressLabel = new PlanningLabel(QString(), planningFont(12), Planning::inkSoft(), shown.row);
        line->addWidget(shown.progressLabel);
        shown.bar = new QProgressBar(shown.row);
        shown.bar->setFixedWidth(110);
        shown.bar->setRange(0, 1000);
        shown.bar->setTextVisible(false);
        line->addWidget(shown.bar);
    } else {
        auto* bring = new QPushButton(HandoffViewWords::bringHere(), shown.row);
        bring->setObjectName(QStringLiteral("bringHere"));
        bring->setDefault(true);
        connect(bring, &QPushButton::clicked, this, [this, id = w.id] { model_.handoff().bringHere(id); });
        line->addWidget(bring);
        shown.button = bring;
    }
    return shown;
}

void FromOtherMac::showRow(Row& shown, const WaitingBoard& w) {
    shown.title = w.title;
    shown.subtitle = subtitleOf(w);
    shown.titleLabel->setWhole(shown.title);
    if (shown.subtitleLabel->text() != shown.subtitle) shown.subtitleLabel->setText(shown.subtitle);
    const auto progress = model_.handoff().handoffProgress().find(w.id);
    if (progress == model_.handoff().handoffProgress().end() || !shown.bar) return;
    shown.progress = progress->second.text();
    shown.progressLabel->setText(shown.progress);
    shown.bar->setValue(int(progress->second.fraction() * 1000));
}

QString FromOtherMac::subtitleOf(const WaitingBoard& board) const {
    const auto here = model_.boardHandle(board.id);
    const QString when = relativeDate(board.sentAt, written_.at());
    return here && here->away ? HandoffViewWords::backSubtitle(when) : HandoffViewWords::sentSubtitle(when, board.bytes);
}

void FromOtherMac::retell() {
    written_.take();
    for (const WaitingBoard& w : model_.handoff().waitingBoards()) {
        for (Row& shown : rows_) {
            if (shown.id != w.id) continue;
            shown.subtitle = subtitleOf(w);
            if (shown.subtitleLabel->text() != shown.subtitle) shown.subtitleLabel->setText(shown.subtitle);
        }
    }
    wakeAtTheNextStep();
}

void FromOtherMac::wakeAtTheNextStep() {
    std::vector<Date> sent;
    for (const WaitingBoard& w : model_.handoff().waitingBoards()) sent.push_back(w.sentAt);
    written_.wakeAtTheNextStep(sent, [this] { retell(); });
}

}  // namespace wendle
