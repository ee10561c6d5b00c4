#pragma once
#include <QWidget>
#include <functional>

class AppModel;
class SetupButton;

// The foot of the welcome and access pages: the step dots, "Back" from the
// second step on, and the forward button, which is the default (Return).
class IntroButtons : public QWidget {
    Q_OBJECT
public:
    IntroButtons(AppModel& model, int step, const QString& next, QWidget* parent = nullptr);
    SetupButton* back() const { return back_; }
    SetupButton* next() const { return next_; }

private:
    SetupButton* back_ = nullptr;
    SetupButton* next_;
};

// A button of an intro page's foot: quiet or primary, at least `width` wide,
// the default (Return) when asked.
SetupButton* introButton(bool primary, const QString& text, int width, bool isDefault, std::function<void()> run,
                         QWidget* parent);
