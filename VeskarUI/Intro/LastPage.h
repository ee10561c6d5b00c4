#pragma once
#include "VeskarUI/Intro/IntroPage.h"

class QLabel;
class SetupButton;

// An extra page at the end of the intro, from the planning area: the view the
// program registered for the page, or else its text (Markdown), the dots, "Back", and "Continue" — or on the last page "Done"
// and the page's own action, which runs once the intro is finished.
class LastPage : public IntroPage {
    Q_OBJECT
public:
    LastPage(AppModel& model, const AppModel::IntroLastPage& page, int index, QWidget* parent = nullptr);
    // The page's text; none when the page shows a registered view.
    QLabel* content() const { return content_; }
    // The registered view; none when the page shows its text.
    QWidget* view() const { return view_; }
    SetupButton* back() const { return back_; }
    SetupButton* forward() const { return forward_; }
    // "Done" beside the action's button; none when the page has no action.
    SetupButton* done() const { return done_; }

private:
    QLabel* content_ = nullptr;
    QWidget* view_ = nullptr;
    SetupButton *back_, *forward_, *done_ = nullptr;
};
