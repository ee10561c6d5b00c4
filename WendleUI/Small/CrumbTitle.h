#pragma once
#include "WendleUI/Small/PlanningLabel.h"

namespace wendle {

// A name shown whole where there is room (the open board's at the end of the
// breadcrumb, the client preview's title and client): given less, it shows it
// cut short with "…"; its tooltip and spoken name are always the whole name.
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
