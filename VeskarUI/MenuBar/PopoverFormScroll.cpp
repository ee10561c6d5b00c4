#include "VeskarUI/MenuBar/PopoverFormScroll.h"

#include <QEvent>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

namespace {
// Room left above and below the popover on its screen.
constexpr int popoverFormScreenRoom = 24;
}  // namespace

PopoverFormScroll::PopoverFormScroll(QWidget* form, QWidget* parent, BarRoom room) : QScrollArea(parent), room_(room) {
    setObjectName(QStringLiteral("popoverFormScroll"));
    // Tab goes from control to control of what it holds, never to the frame
    // itself, where nothing would show the focus; it scrolls to the control.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(false);
    setWidget(form);
    form->installEventFilter(this);
}

int PopoverFormScroll::tallest() const {
    const QScreen* on = screen();
    if (!on) return QWIDGETSIZE_MAX;
    return std::max(on->availableGeometry().height() - 2 * popoverFormScreenRoom, 200);
}

QSize PopoverFormScroll::sizeHint() const {
    if (!widget()) return {};
    const QSize form = widget()->sizeHint();
    // Never narrower than the form can be: the frame scrolls up and down only.
    // A column of a fixed width keeps it, whatever its parts would wish for.
    const int width = std::min(std::max({form.width(), widget()->minimumSizeHint().width(), widget()->minimumWidth()}),
                               widget()->maximumWidth());
    const int wanted = widget()->hasHeightForWidth() ? widget()->heightForWidth(width) : form.height();
    // The scroll area never lays the form out shorter than its least height,
    // which for lines that wrap may be more than their height at this width.
    const int height = std::max({wanted, widget()->minimumSizeHint().height(), widget()->minimumHeight()});
    // The bar's room is kept beside the form whether it shows or not: a form
    // whose lines wrap anew may come to need it, and it never covers the form.
    const bool bar = room_ == BarRoom::always || height > tallest();
    return {width + (bar ? verticalScrollBar()->sizeHint().width() : 0), std::min(height, tallest())};
}

bool PopoverFormScroll::eventFilter(QObject* watched, QEvent* event) {
    // The form grew or shrank: so does the frame, up to the screen.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}
