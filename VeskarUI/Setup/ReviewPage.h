#pragma once
#include "VeskarUI/Setup/SetupPage.h"

#include <vector>

class PageProblems;
class Question;
class QVBoxLayout;
class SetupError;
class SetupNote;
class SummaryCard;

// The last question page: the layout about to be saved in four cards, the note
// that it was filled in (with "Undo"), what keeps it from being saved, and the
// error of a save that failed. Saving is the bottom bar's button.
class ReviewPage : public SetupPage {
    Q_OBJECT
public:
    ReviewPage(AppModel& model, QWidget* parent = nullptr);
    void present(const AppModel::FolderSetup& f) override;

private:
    AppModel& model_;
    Question* heading_;
    QVBoxLayout* column_;
    SetupNote* note_ = nullptr;
    std::vector<SummaryCard*> cards_;
    PageProblems* problems_;
    SetupError* error_;
};
