#include "VeskarUI/Setup/SummaryCard.h"

#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/InkLabel.h"
#include "VeskarUI/Kit/LinkButton.h"
#include "VeskarUI/Kit/Look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

// Enough for the longest folder name a card names, at the narrowest card.
constexpr int wrapLines = 12;

}  // namespace

SummaryCard::SummaryCard(const ReviewCards::Card& card, QWidget* parent) : QWidget(parent), card_(card) {
    setObjectName(QStringLiteral("summaryCard"));
    const bool bold = card.page == ReviewCards::Page::name;
    label_ = inkLabel(card.label, Look::font(12.5), Look::secondary, this);
    label_->setFixedWidth(110);
    // A folder name with nowhere to break it (a long one typed without spaces)
    // wraps anywhere, so it neither widens the card past the page (taking
    // "Change" out of sight) nor is cut at the card's edge.
    value_ = limitedLabel(wrapLines, Look::font(13.5, bold ? QFont::DemiBold : QFont::Normal), 1.0, this);
    value_->setText(card.value);
    value_->setAccessibleName(card.value);
    value_->setObjectName(QStringLiteral("cardValue"));
    detail_ = limitedLabel(wrapLines, Look::font(12), Look::secondary, this);
    detail_->setText(card.detail.value_or(QString()));
    detail_->setObjectName(QStringLiteral("cardDetail"));
    detail_->setVisible(card.detail.has_value());
    change_ = new LinkButton(QStringLiteral("Change"), 12.5, this);
    change_->setAccessibleName(QStringLiteral("Change: ") + card.label);
    connect(change_, &QAbstractButton::clicked, this, [this] { emit changeClicked(card_.page); });
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(value_);
    texts->addWidget(detail_);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 11, 14, 11);
    row->setSpacing(12);
    row->addWidget(label_, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    row->addWidget(change_, 0, Qt::AlignTop);
}

void SummaryCard::setCard(const ReviewCards::Card& card) {
    if (card == card_) return;
    card_ = card;
    label_->setText(card.label);
    value_->setText(card.value);
    value_->setAccessibleName(card.value);
    detail_->setText(card.detail.value_or(QString()));
    detail_->setVisible(card.detail.has_value());
}

void SummaryCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.fillPath(shape, palette().color(QPalette::Base));
    p.setPen(QPen(Look::ink(palette(), 0.1), 1.0));
    p.drawPath(shape);
}
