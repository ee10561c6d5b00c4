#include "WendleUI/Handoff/FromOtherMac.h"

#include "WendleCore/RelativeDate.h"
#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Following/ModelFields.h"
#include "WendleUI/Handoff/HandoffViewWords.h"
#include "WendleUI/Handoff/LaptopMark.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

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
    // A row may be going from inside its own button's click: it leaves the
    // list now and is deleted once that is over.
    for (Row& r : rows_) {
        list_->removeWidget(r.row);
        r.row->hide();
        r.row->deleteLater();
    }
    rows_.clear();
    written_.take();
    const BoardHandoff& handoff = model_.handoff();
    for (const WaitingBoard& w : handoff.waitingBoards()) {
        Row shown{w.id, w.title, subtitleOf(w), new WaitingRow(this)};
        auto* line = new QHBoxLayout(shown.row);
        line->setContentsMargins(14, 10, 14, 10);
        line->setSpacing(12);
        line->addWidget(new LaptopMark(16, 22, shown.row));
        auto* titles = new QVBoxLayout;
        titles->setSpacing(2);
        titles->addWidget(new PlanningLabel(w.title, planningFont(14, QFont::DemiBold), Planning::ink(), shown.row));
        shown.subtitleLabel = new PlanningLabel(shown.subtitle, planningFont(12), Planning::inkSoft(), shown.row);
        titles->addWidget(shown.subtitleLabel);
        line->addLayout(titles, 1);
        line->addSpacing(12);
        const auto progress = handoff.handoffProgress().find(w.id);
        if (progress != handoff.handoffProgress().end()) {
            shown.progress = progress->second.text();
            line->addWidget(new PlanningLabel(shown.progress, planningFont(12), Planning::inkSoft(), shown.row));
            auto* bar = new QProgressBar(shown.row);
            bar->setFixedWidth(110);
            bar->setRange(0, 1000);
            bar->setTextVisible(false);
            bar->setValue(int(progress->second.fraction() * 1000));
            line->addWidget(bar);
        } else {
            auto* bring = new QPushButton(HandoffViewWords::bringHere(), shown.row);
            bring->setObjectName(QStringLiteral("bringHere"));
            bring->setDefault(true);
            connect(bring, &QPushButton::clicked, this, [this, id = w.id] { model_.handoff().bringHere(id); });
            line->addWidget(bring);
            shown.button = bring;
        }
        list_->addWidget(shown.row);
        shown.row->show();  // at once, not once the layout gets to it
        rows_.push_back(std::move(shown));
    }
    setVisible(!rows_.empty());
    wakeAtTheNextStep();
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
