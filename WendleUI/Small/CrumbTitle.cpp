#include "WendleUI/Small/CrumbTitle.h"

#include "VeskarUI/Kit/Look.h"

#include <QFontMetrics>

namespace wendle {

namespace {
// The least room the name keeps: a letter or two and the "…".
constexpr int kLeast = 40;
}  // namespace

CrumbTitle::CrumbTitle(const QFont& font, const AppearanceColour& colour, QWidget* parent)
    : PlanningLabel(QString(), font, colour, parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void CrumbTitle::setWhole(const QString& whole) {
    if (whole == whole_) return;
    whole_ = whole;
    // The name is the user's: shown as it is written, never read as markup.
    setToolTip(Look::plainTip(whole));
    setAccessibleName(whole);
    updateGeometry();
    fit();
}

QSize CrumbTitle::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(whole_) + 2, metrics.height()};
}

QSize CrumbTitle::minimumSizeHint() const { return {std::min(kLeast, sizeHint().width()), sizeHint().height()}; }

void CrumbTitle::resizeEvent(QResizeEvent* event) {
    PlanningLabel::resizeEvent(event);
    fit();
}

void CrumbTitle::fit() {
    const QString shown = QFontMetrics(font()).elidedText(whole_, Qt::ElideRight, width());
    if (shown != text()) setText(shown);
}

}  // namespace wendle
