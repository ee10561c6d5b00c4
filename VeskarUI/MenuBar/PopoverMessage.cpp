#include "VeskarUI/MenuBar/PopoverMessage.h"

#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "VeskarUI/Kit/Look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {
const QColor messageOrange(255, 149, 0);
// As many lines as a message takes: in effect no limit.
constexpr int messageLines = 1000;
}

PopoverMessage::PopoverMessage(const QString& text, std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("popoverMessage"));
    setFixedWidth(rowWidth);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(8);
    auto* symbol = new QLabel(this);
    symbol->setPixmap(Look::tinted(QStringLiteral("exclamationmark.triangle.fill"), messageOrange, 12, devicePixelRatioF()));
    row->addWidget(symbol, 0, Qt::AlignTop);
    // On as many lines as it takes: a name without spaces breaks where the
    // line ends, rather than running past the row's edge.
    text_ = limitedLabel(messageLines, Look::font(11), 1, this);
    text_->setText(text);
    row->addWidget(text_, 1, Qt::AlignTop);
    auto* ok = new KitButton(KitButton::Kind::secondary, QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("messageOK"));
    ok->setFocusPolicy(Qt::StrongFocus);
    connect(ok, &QAbstractButton::clicked, this, [dismiss = std::move(dismiss)] { dismiss(); });
    row->addWidget(ok, 0, Qt::AlignTop);
    setAccessibleName(text);
}

QString PopoverMessage::text() const { return text_->text(); }

void PopoverMessage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = messageOrange;
    fill.setAlphaF(0.12f);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), 8, 8);
}
