#include "VeskarUI/MenuBar/PopoverCard.h"
#include "VeskarModel/Drives/DriveList.h"

#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Notes.h"
#include "VeskarUI/Kit/SymbolLabel.h"
#include "VeskarUI/MenuBar/PopoverActions.h"
#include "VeskarUI/MenuBar/Ring.h"
#include "VeskarUI/Orb/OrbRenderer.h"
#include "VeskarUI/Orb/OrbWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// As many lines as the status line takes: in effect no limit.
constexpr int statusLines = 1000;
}  // namespace

PopoverCard::PopoverCard(AppModel& model, std::function<void()> close, QWidget* parent)
    : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("popoverCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(0);
    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    if (OrbRenderer::available()) {
        orb_ = new OrbWidget(OrbMood::checking, 54, 7, this);
        orb_->setObjectName(QStringLiteral("popoverOrb"));
        head->addWidget(orb_);
    } else {
        ring_ = new Ring(Ring::Value(), this);
        head->addWidget(ring_);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* title = new QHBoxLayout;
    title->setSpacing(5);
    title->addWidget(new SymbolLabel(QStringLiteral("sdcard"), [](const QPalette& p) { return Look::ink(p, Look::secondary); }, 11, this));
    // A card's name as long as its owner made it: cut with "…" and read whole from its tip.
    name_ = new LineLimitedLabel(1, this);
    name_->setFont(Look::font(13, QFont::DemiBold));
    name_->setObjectName(QStringLiteral("cardName"));
    title->addWidget(name_, 1);
    texts->addLayout(title);
    // On as many lines as it takes: a drive or folder name without spaces
    // breaks where the line ends, rather than running past the popover's edge.
    line_ = limitedLabel(statusLines, Look::digitsFont(12), Look::secondary, this);
    line_->setObjectName(QStringLiteral("statusLine"));
    texts->addWidget(line_);
    head->addLayout(texts, 1);
    column->addLayout(head);
    clockSlot_ = new QVBoxLayout;
    clockSlot_->setContentsMargins(0, 8, 0, 0);
    column->addLayout(clockSlot_);
    actions_ = new PopoverActions(model, std::move(close), this);
    actions_->setContentsMargins(0, 8, 0, 0);
    column->addWidget(actions_);
}

void PopoverCard::present(const DriveRecord& card) {
    const PopoverPresenter::Header h = PopoverPresenter::header(model_, card);
    const bool fresh = !shown_ || card_ != card.uuid;
    if (fresh || h != header_) {
        if (orb_) {
            if (fresh || h.mood != header_.mood) orb_->setMood(h.mood);
            orb_->setAccessibleName(PopoverPresenter::orbLabel(h.spinning, h.notChecked, h.percent));
        } else {
            ring_->setValue({h.percent, h.status, h.spinning, h.notChecked});
        }
        line_->setText(h.statusLine);
        // A line telling what is being done keeps the height of two lines.
        line_->setMinimumHeight(h.busyLine ? 2 * line_->fontMetrics().lineSpacing() : 0);
        if (fresh || h.clock != header_.clock) {
            emptyLayout(clockSlot_);
            if (h.clock) clockSlot_->addWidget(new ClockNote(*h.clock, this));
        }
    }
    // Its name follows the card's record, which changes without its header (a new label).
    name_->setText(DriveList::shownNameOpening(card));
    shown_ = true;
    card_ = card.uuid;
    header_ = h;
    const auto* result = cardValue(model_.card(card.uuid), &CardSession::check1);
    if (h.actions && result) {
        actions_->present(card, *result);
    } else {
        actions_->setVisible(false);
    }
}
