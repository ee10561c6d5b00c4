#include "VeskarUI/Kit/CrumbBar.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <algorithm>

namespace {

// A row laid out at least as wide as its pieces' minimums: the bar clips what
// lies past its end rather than crushing every piece into an unreadable sliver.
class ClippedRow : public QHBoxLayout {
public:
    using QHBoxLayout::QHBoxLayout;
    void setGeometry(const QRect& rect) override {
        QRect wide = rect;
        wide.setWidth(std::max(rect.width(), minimumSize().width()));
        QHBoxLayout::setGeometry(wide);
    }
};

// The narrowest a widget is laid out at.
int leastWidth(const QWidget* w) {
    return w->minimumWidth() > 0 ? w->minimumWidth() : w->minimumSizeHint().width();
}

}  // namespace

CrumbBar::CrumbBar(int height, int margin, int spacing, QWidget* parent) : QWidget(parent), row_(new ClippedRow(this)) {
    setFixedHeight(height);
    row_->setContentsMargins(margin, 0, margin, 0);
    row_->setSpacing(spacing);
}

QSize CrumbBar::minimumSizeHint() const { return {0, minimumHeight()}; }

void CrumbBar::setCurrent(QWidget* crumb) { current_ = crumb; }

void CrumbBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    favourCurrent();
}

// The current crumb gets the room the others leave at their narrowest, up to
// its whole name; below that it is cut like the others.
void CrumbBar::favourCurrent() {
    if (!current_) return;
    const int others = row_->minimumSize().width() - leastWidth(current_);
    const int wanted = std::clamp(width() - others, current_->minimumSizeHint().width(),
                                  std::max(current_->sizeHint().width(), current_->minimumSizeHint().width()));
    if (wanted != current_->minimumWidth()) current_->setMinimumWidth(wanted);
}
