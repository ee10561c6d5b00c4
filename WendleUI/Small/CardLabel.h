#pragma once
#include "WendleUI/Small/PlanningLabel.h"

namespace wendle {

// The small capital caption over a box, field or card: the text upper-cased
// the same way in every locale, 11 pt semibold, spaced 0.4, in the soft ink.
class CardLabel : public PlanningLabel {
    Q_OBJECT
public:
    explicit CardLabel(const QString& text, QWidget* parent = nullptr);
};

}  // namespace wendle
