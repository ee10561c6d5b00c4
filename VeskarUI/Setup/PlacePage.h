#pragma once
#include "VeskarUI/Setup/SetupPage.h"

#include <optional>

class ChoiceCard;
class FolderPicker;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class Question;

// The first question: where new projects go. On a drive: a folder already
// there (with the folder picker), a new folder (with its name field), or the
// top of the drive, under what Veskar learned from the drive's folder names
// and beside the offer to copy another drive's layout. On a folder of this
// computer: a folder of its own inside it, or straight inside it. The only
// state of its own is the name typed for a new folder.
class PlacePage : public SetupPage {
    Q_OBJECT
public:
    PlacePage(AppModel& model, QWidget* parent = nullptr);
    void present(const AppModel::FolderSetup& f) override;

    ChoiceCard* existingCard() const { return existing_; }
    ChoiceCard* newCard() const { return new_; }
    ChoiceCard* topCard() const { return top_; }
    QLineEdit* nameField() const { return field_; }
    FolderPicker* picker() const { return picker_; }

private:
    void build(const AppModel::FolderSetup& f);
    QWidget* nameBlock(QWidget* parent);
    void presentScan(const AppModel::FolderSetup& f);
    void presentSameLayout();

    AppModel& model_;
    bool built_ = false;
    QString newName_;
    Question* heading_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    ChoiceCard *existing_ = nullptr, *new_ = nullptr, *top_ = nullptr;
    FolderPicker* picker_ = nullptr;
    QWidget* block_ = nullptr;
    QLineEdit* field_ = nullptr;
    QLabel* problem_ = nullptr;
    QWidget* scan_ = nullptr;
    QString scanShown_;  // what the scan block was built from
    QWidget* same_ = nullptr;
    QString sameShown_;
};
