#pragma once
#include "VeskarUI/Intro/IntroPage.h"

class IntroButtons;
class QLabel;

// The intro's first page: the mark, what Veskar does in a sentence and three
// small cards, the planning area's news when there is any, and "Get started".
class WelcomeStep : public IntroPage {
    Q_OBJECT
public:
    explicit WelcomeStep(AppModel& model, QWidget* parent = nullptr);
    IntroButtons* buttons() const { return buttons_; }
    // The news box, when the planning area gave a line.
    QLabel* news() const { return news_; }

private:
    IntroButtons* buttons_;
    QLabel* news_ = nullptr;
};
