#pragma once
#include "WendleUI/Colours/PlanningPalette.h"

#include <QLineEdit>

namespace wendle {

// A single-line field typed in place: no border, no background, in one of
// the planning colours. Only the user's typing is handed on (textEdited);
// `show` puts the model's text in without moving the caret further than it
// must. With a width range it is as wide as its text within it, and gives
// way down to the least width where its row has no more room.
class PlainField final : public QLineEdit {
    Q_OBJECT
public:
    PlainField(const QString& placeholder, const AppearanceColour& colour, QWidget* parent = nullptr);
    void showText(const QString& text);
    void fitWidth(int least, int most);
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColour();
    void refit();
    AppearanceColour colour_;
    int least_ = 0;
    int most_ = 0;
    int wanted_ = 0;
};

}  // namespace wendle
