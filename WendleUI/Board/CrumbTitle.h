#pragma once
#include "WendleUI/Small/PlanningLabel.h"

namespace wendle {

// The open board's name at the end of the breadcrumb: it asks for room for
// the whole name and, given less, shows it cut short with "…"; its tooltip
// and spoken name are always the whole name.
class CrumbTitle final : public PlanningLabel {
    Q_OBJECT
public:
    CrumbTitle(const QFont& font, const AppearanceColour& colour, QWidget* parent = nullptr);
    void setWhole(const QString& whole);
    const QString& whole() const { return whole_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();
    QString whole_;
};

}  // namespace wendle
