/*
 * Draws a name cut with "…" to the label's width and offers the path as a tip only while the name
 * is cut. QLabel alone would clip the text without a mark.
 */
#include "VeskarUI/Setup/FooterName.h"

#include "VeskarUI/Kit/Look.h"

#include <QPainter>
#include <algorithm>

FooterName::FooterName(const QString& name, const QFont& font, QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("footerName"));
    setTextFormat(Qt::PlainText);
    setText(name);
    setFont(font);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void FooterName::setPath(const QString& path) {
    path_ = path;
    followTip();
}

QString FooterName::shown() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

// Lets a layout shrink the label: at 7 px per character a 200 px name may go down to 28 px, while
// a 14 px name stays at 14.
QSize FooterName::minimumSizeHint() const {
    // A few letters and the "…".
    return {std::min(sizeHint().width(), fontMetrics().averageCharWidth() * 4), sizeHint().height()};
}

void FooterName::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(foregroundRole()));
    p.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown());
}

void FooterName::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    followTip();
}

// Called when the path or the width changes, as either can change the tip.
void FooterName::followTip() {
    const QString tip = shown() != text() ? Look::plainTip(path_) : QString();
    if (toolTip() != tip) setToolTip(tip);
}
