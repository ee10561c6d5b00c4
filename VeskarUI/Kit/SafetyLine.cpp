/*
 * Lays a tinted symbol and a sentence side by side, once and for all in the constructor: the parts
 * are children of the widget and no pointer to them is kept.
 */
#include "VeskarUI/Kit/SafetyLine.h"

#include "VeskarUI/Kit/InkLabel.h"
#include "VeskarUI/Kit/Look.h"

#include <QHBoxLayout>
#include <QLabel>

SafetyLine::SafetyLine(const QString& symbol, const QString& text, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("safetyLine"));
    auto* icon = new QLabel(this);
    // Tinted from the palette and pixel ratio at construction, and a fixed pixmap from then on.
    icon->setPixmap(Look::tinted(symbol, Look::systemBlue(palette()), 13, devicePixelRatioF()));
    icon->setFixedWidth(16);
    icon->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QLabel* words = inkLabel(text, Look::font(12.5), 1.0, this);
    words->setObjectName(QStringLiteral("safetyText"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(words, 1);
}
