/*
 * Builds a checkable button whose content is child widgets in a layout, while the frame, radio
 * mark and focus ring are painted by hand beneath them. The checked state is the one record of
 * being chosen: setOn writes it and paintEvent reads it. The badge can come and go later, but a
 * detail can be changed only on a card built with one, since setDetail does nothing without its
 * label.
 */
#include "VeskarUI/Kit/ChoiceCard.h"

#include "VeskarUI/Kit/InkLabel.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/TintBadge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

ChoiceCard::ChoiceCard(const QString& title, const std::optional<QString>& detail, const std::optional<QString>& badge,
                       QWidget* parent)
    : QAbstractButton(parent), extra_(new QVBoxLayout) {
    setObjectName(QStringLiteral("choiceCard"));
    setText(title);
    setAccessibleName(title);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // A button's width is at least its size hint: a card would then be as wide
    // as its extra content at full length (a long path, a long name), wider
    // than the page. It takes the page's width, down to what its content needs.
    QSizePolicy policy = sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Preferred);
    setSizePolicy(policy);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(6);
    QLabel* name = inkLabel(title, Look::font(14, QFont::DemiBold), 1.0, this);
    name->setWordWrap(false);
    heading->addWidget(name);
    // Made even when there is no badge and merely hidden, so setBadge can show one later without
    // rebuilding the heading.
    badge_ = new TintBadge(badge.value_or(QString()), Look::statusGreen(), Look::font(10.5, QFont::DemiBold), this);
    badge_->setObjectName(QStringLiteral("badge"));
    badge_->setVisible(badge.has_value());
    heading->addWidget(badge_);
    heading->addStretch(1);
    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    column->addLayout(heading);
    if (detail) {
        detail_ = inkLabel(*detail, Look::font(12.5), Look::secondary, this);
        detail_->setObjectName(QStringLiteral("cardDetail"));
        column->addWidget(detail_);
    }
    extra_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(extra_);
    auto* row = new QHBoxLayout(this);
    // The left margin of 44 keeps the text clear of the radio mark, which paintEvent draws from 14
    // to 32, pen included; move one and the other must follow.
    row->setContentsMargins(14 + 18 + 12, 12, 14, 12);
    row->addLayout(column, 1);
    // The labels are read through the card; clicks on them reach it.
    for (QLabel* l : findChildren<QLabel*>()) l->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ChoiceCard::setOn(bool on) {
    if (on != isChecked()) setChecked(on);
}

void ChoiceCard::setBadge(const std::optional<QString>& badge) {
    // Without a badge the old text stays in the hidden label, so badge() has to go by the hidden
    // state and not by the text.
    if (badge && badge_->text() != *badge) {
        badge_->setText(*badge);
        badge_->setAccessibleName(*badge);
    }
    badge_->setVisible(badge.has_value());
}

std::optional<QString> ChoiceCard::badge() const {
    // isHidden, not !isVisible: a badge on a card that is not on screen yet still counts as set.
    if (badge_->isHidden()) return std::nullopt;
    return badge_->text();
}

void ChoiceCard::setDetail(const QString& detail) {
    if (detail_ && detail_->text() != detail) detail_->setText(detail);
}

QSize ChoiceCard::sizeHint() const { return layout()->sizeHint(); }
QSize ChoiceCard::minimumSizeHint() const { return layout()->minimumSize(); }

void ChoiceCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue = Look::systemBlue(palette());
    const bool on = isChecked();
    QPainterPath card;
    // Half the pen's width, 0.75 for the 1.5 pen and 0.5 for the 1.0 pen, so the outline lies
    // wholly inside the widget and is not clipped.
    const double inset = on ? 0.75 : 0.5;
    card.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 12, 12);
    QColor fill = blue;
    fill.setAlphaF(0.04f);
    p.fillPath(card, on ? fill : palette().color(QPalette::Base));
    p.setPen(on ? QPen(blue, 1.5) : QPen(Look::ink(palette(), 0.1), 1.0));
    p.drawPath(card);
    const QRectF radio(14 + 0.75, 13 + 0.75, 16.5, 16.5);
    p.setPen(QPen(on ? blue : Look::ink(palette(), 0.25), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(radio);
    if (on) {
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawEllipse(radio.center(), 4.5, 4.5);
    }
    // Qt sets this attribute on the window when focus is moved by key, so focus alone does not
    // bring up the ring.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        p.setPen(QPen(blue, 2.0));
        p.setBrush(Qt::NoBrush);
        p.drawPath(card);
    }
}
