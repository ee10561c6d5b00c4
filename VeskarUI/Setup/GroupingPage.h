#pragma once
#include "VeskarUI/Setup/SetupPage.h"
#include "VeskarUI/Setup/WizardTexts.h"

#include <optional>
#include <vector>

class ChoiceCard;
class ExamplePath;
class LevelEditor;
class PageProblems;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class Question;
class SetupNote;
class WordChip;

// The second question: which levels stand between the place and each
// project. Four ready groupings, each with the path the next project would
// take, and a custom one edited in the level editor; over them what the
// picked folder holds (with the offer to match it), under them the word for
// clients and what Veskar makes by itself. The only state of its own is the
// last client word typed that is none of the offered ones.
class GroupingPage : public SetupPage {
    Q_OBJECT
public:
    GroupingPage(AppModel& model, QWidget* parent = nullptr);
    void present(const AppModel::FolderSetup& f) override;

    const std::vector<ChoiceCard*>& readyCards() const { return ready_; }
    ChoiceCard* customCard() const { return custom_; }
    LevelEditor* editor() const { return editor_; }
    const std::vector<WordChip*>& wordChips() const { return chips_; }
    QLineEdit* otherField() const { return other_; }

private:
    void build();
    QWidget* wordBox(QWidget* parent);
    void presentSummary(const AppModel::FolderSetup& f, const QString& place);
    void presentExamples(const AppModel::FolderSetup& f, const QString& place);
    void presentWords(const AppModel::FolderSetup& f);
    // Replaces a grey note by one with the text, or takes it away.
    void presentNote(SetupNote*& note, const std::optional<QString>& text, const char* name, QWidget* before);
    void setClientWord(const std::optional<QString>& word);

    AppModel& model_;
    QString otherWord_;
    Question* heading_;
    QVBoxLayout* column_ = nullptr;
    SetupNote* summary_ = nullptr;
    std::optional<WizardTexts::SummaryNote> summaryShown_;
    std::vector<ChoiceCard*> ready_;
    std::vector<ExamplePath*> examples_;
    std::vector<QString> exampleKeys_;
    ChoiceCard* custom_ = nullptr;
    LevelEditor* editor_ = nullptr;
    QWidget* words_ = nullptr;
    QLabel* wordLine_ = nullptr;
    std::vector<WordChip*> chips_;  // the offered words, then "Other"
    QLineEdit* other_ = nullptr;
    SetupNote* yearNote_ = nullptr;
    SetupNote* topNote_ = nullptr;
    PageProblems* problems_ = nullptr;
};
