/*
 * Keeps a translucent cover over its parent by filtering the parent's events, so it follows each
 * resize and returns to the top when a child is added.
 */
#include "WendleUI/ShotList/ShotDim.h"

#include <QEvent>
#include <QPainter>

namespace wendle {

ShotDim::ShotDim(double shown, int inset, std::function<QColor()> under, QWidget* parent)
    : QWidget(parent), shown_(shown), inset_(inset), under_(std::move(under)) {
    setObjectName(QStringLiteral("shotDim"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // The parent is used at once and must not be null.
    parent->installEventFilter(this);
    fit();
    raise();
}

void ShotDim::fit() {
    setGeometry(parentWidget()->rect().adjusted(inset_, inset_, -inset_, -inset_));
}

bool ShotDim::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize) fit();
        // Children made later would lie over the veil.
        if (event->type() == QEvent::ChildAdded) raise();
    }
    return QWidget::eventFilter(watched, event);
}

void ShotDim::paintEvent(QPaintEvent*) {
    QColor veil = under_();
    // With `shown` at 0.4 an opaque colour gets an alpha of 0.6, leaving 0.4 of the parent's
    // picture visible.
    veil.setAlphaF(float(veil.alphaF() * (1.0 - shown_)));
    QPainter(this).fillRect(rect(), veil);
}

}  // namespace wendle
