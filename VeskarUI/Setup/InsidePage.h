#pragma once
#include "VeskarModel/InsideEdits.h"
#include "VeskarUI/Setup/SetupPage.h"

#include <QPointer>
#include <map>
#include <vector>

class AddButton;
class DownloadsRow;
class FolderListBox;
class InsideFolderRow;
class PageProblems;
class QLabel;
class QVBoxLayout;
class SetupNote;

// The fourth question page: the folders made inside every project as an
// editable tree, the downloads folder, the quick-add chips, what happens to
// media without a folder, and what keeps the page from going on. Every
// control runs one edit on the model's draft.
class InsidePage : public SetupPage {
    Q_OBJECT
public:
    InsidePage(AppModel& model, QWidget* parent = nullptr);
    void present(const AppModel::FolderSetup& f) override;
    QList<QWidget*> focusChain() const override;

    const std::vector<InsideFolderRow*>& rows() const { return rows_; }
    DownloadsRow* downloadsRow() const { return downloads_; }
    AddButton* chip(InsideEdits::Chip chip) const { return chips_.at(chip); }
    // The missing-media note and the no-downloads note, when shown.
    SetupNote* mediaNote() const { return mediaNote_; }
    SetupNote* downloadsNote() const { return downloadsNote_; }
    QLabel* emptyLine() const { return empty_; }
    PageProblems* problems() const { return problems_; }

private:
    void presentRows(const FolderTemplate& t);
    void presentNotes(const FolderTemplate& t);

    AppModel& model_;
    FolderListBox* list_;
    QLabel* empty_;
    std::vector<InsideFolderRow*> rows_;
    DownloadsRow* downloads_ = nullptr;
    std::map<InsideEdits::Chip, AddButton*> chips_;
    QVBoxLayout* column_;
    SetupNote* mediaNote_ = nullptr;
    SetupNote* downloadsNote_ = nullptr;
    PageProblems* problems_;
};
