/*
 * Lays out a clickable row from child labels in a layout, while paintEvent draws only the
 * highlight behind them. Mouse clicks and Space are left to QAbstractButton, and keyPressEvent
 * adds Return and Enter; either way the result is the button's clicked signal. The size hints come
 * from the layout, so the row's height follows its contents.
 */
#include "VeskarUI/Settings/NavigationRow.h"

#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/SymbolLabel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

NavigationRow::NavigationRow(const std::optional<QString>& symbol, const QString& title,
                             const std::optional<QString>& subtitle, QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol.value_or(QString())) {
    setFocusPolicy(Qt::StrongFocus);
    // Narrower than its title when it must be (a button's policy would keep it as wide as the text).
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // A screen reader gets both lines as one name, such as "Backups, Two drives".
    setAccessibleName(subtitle ? title + QStringLiteral(", ") + *subtitle : title);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(inset, inset, inset, inset);
    row->setSpacing(10);
    // Without a symbol no icon is made and the texts start at the left inset; symbol() then
    // returns an empty string.
    if (symbol) {
        auto* icon = new SymbolLabel(*symbol, [](const QPalette& p) { return Look::ink(p, Look::secondary); }, 16, this);
        icon->setFixedWidth(18);
        icon->setAlignment(Qt::AlignCenter);
        row->addWidget(icon);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* shownTitle = new LineLimitedLabel(1, this);
    shownTitle->setFont(Look::font(13));
    shownTitle->setText(title);
    title_ = shownTitle;
    title_->setObjectName(QStringLiteral("rowTitle"));
    texts->addWidget(title_);
    if (subtitle) {
        subtitle_ = plainLabel(*subtitle, Look::font(11), Look::secondary, this);
        subtitle_->setObjectName(QStringLiteral("rowSubtitle"));
        texts->addWidget(subtitle_);
    }
    // The stretch gives spare width to the texts and keeps the chevron at the far end.
    row->addLayout(texts, 1);
    row->addSpacing(8);
    row->addWidget(new SymbolLabel(QStringLiteral("chevron.right"),
                                   [](const QPalette& p) { return Look::ink(p, Look::tertiary); }, 11, this));
}

QString NavigationRow::title() const { return title_->text(); }
QString NavigationRow::subtitle() const { return subtitle_ ? subtitle_->text() : QString(); }

QSize NavigationRow::sizeHint() const { return layout() ? layout()->sizeHint() : QSize(); }

QSize NavigationRow::minimumSizeHint() const {
    // As tall as the row wants, as narrow as its cut title allows.
    return layout() ? QSize(layout()->minimumSize().width(), sizeHint().height()) : QSize();
}

void NavigationRow::paintEvent(QPaintEvent*) {
    if (!isDown() && !hasFocus() && !underMouse()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The focus ring is 1.5 wide and centred on a rectangle set in by 1, so it reaches out to 0.25
    // from the edge and is not cut off.
    p.setPen(hasFocus() ? QPen(Look::systemBlue(palette()), 1.5) : Qt::NoPen);
    p.setBrush(Look::ink(palette(), isDown() ? 0.10 : 0.05));
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
}

void NavigationRow::keyPressEvent(QKeyEvent* event) {
    // Key_Enter is the keypad's key. Returning here keeps the event from the base class, which
    // handles Space.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}
