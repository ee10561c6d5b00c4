#include "VeskarUI/Kit/InkFollower.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QWidget>

void InkFollower::follow(QWidget* widget, Colour colour) {
    new InkFollower(widget, std::move(colour));
}

InkFollower::InkFollower(QWidget* widget, Colour colour) : QObject(widget), widget_(widget), colour_(std::move(colour)) {
    widget_->installEventFilter(this);
    apply();
}

bool InkFollower::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget_ && !applying_ &&
        (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)) {
        // A colour the widget's owner set after this one is the owner's to keep.
        const QPalette& pal = widget_->palette();
        if (pal.isBrushSet(pal.currentColorGroup(), QPalette::WindowText) &&
            pal.color(QPalette::WindowText) != applied_) {
            widget_->removeEventFilter(this);
            deleteLater();
            return false;
        }
        apply();
    }
    return QObject::eventFilter(watched, event);
}

// The colour comes from the parent's palette: the widget's own holds the colour
// set last. Setting it sends the widget a palette change of its own, which is
// not answered again.
void InkFollower::apply() {
    const QWidget* parent = widget_->parentWidget();
    const QColor colour = colour_(parent ? parent->palette() : QApplication::palette(widget_));
    applied_ = colour;
    QPalette pal = widget_->palette();
    if (pal.color(QPalette::WindowText) == colour && pal.isBrushSet(pal.currentColorGroup(), QPalette::WindowText))
        return;
    pal.setColor(QPalette::WindowText, colour);
    applying_ = true;
    widget_->setPalette(pal);
    applying_ = false;
}
