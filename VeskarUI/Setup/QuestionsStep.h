#pragma once
#include "VeskarUI/Setup/PreviewLines.h"
#include "VeskarUI/Setup/SetupPage.h"

#include <QPointer>
#include <optional>

class NextProjectPreview;
class QLabel;
class QVBoxLayout;
class SetupButton;
class StepDots;
class StepsBar;

// The question pages of the folder set-up: the steps bar, the current page,
// and the bottom bar with the intro's dots (a set-up opened from the intro),
// the promise and the buttons (Back or Cancel, and
// Continue or Save, disabled while the page has problems); beside them the
// preview column.
class QuestionsStep : public SetupPage {
    Q_OBJECT
public:
    QuestionsStep(AppModel& model, QWidget* parent = nullptr);
    void present(const AppModel::FolderSetup& f) override;

    SetupPage* page() const { return page_; }
    SetupButton* backButton() const { return back_; }
    SetupButton* cancelButton() const { return cancel_; }
    SetupButton* nextButton() const { return next_; }
    StepsBar* stepsBar() const { return steps_; }
    NextProjectPreview* preview() const { return preview_; }

private:
    SetupPage* makePage(AppModel::FolderSetup::Page page);
    // Tab goes through the steps, the page and the buttons in reading order.
    void orderFocus();

    AppModel& model_;
    StepsBar* steps_;
    QVBoxLayout* pageSlot_;
    QPointer<SetupPage> page_;
    std::optional<AppModel::FolderSetup::Page> shown_;
    StepDots* dots_;
    QLabel* safety_;
    SetupButton *back_, *cancel_, *next_;
    // The sample card of the preview: it lasts while the question pages show.
    PreviewCard card_;
    NextProjectPreview* preview_;
};
