#pragma once
#include "WendleUI/Colours/PlanningPalette.h"

#include <QFont>
#include <QLabel>

namespace wendle {

// The system font at a size in points, a weight and a letter spacing in points.
QFont planningFont(double size, QFont::Weight weight = QFont::Normal, double tracking = 0);

// A label of user or system text shown literally (never as markup), in one of
// the planning colours, which it takes again whenever the palette changes.
class PlanningLabel : public QLabel {
    Q_OBJECT
public:
    PlanningLabel(const QString& text, const QFont& font, const AppearanceColour& colour, QWidget* parent = nullptr);
    void setColour(const AppearanceColour& colour);
    const AppearanceColour& colour() const { return colour_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColour();
    AppearanceColour colour_;
};

}  // namespace wendle
