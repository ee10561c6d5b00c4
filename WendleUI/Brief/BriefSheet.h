#pragma once
#include "WendleModel/Briefs/BriefJob.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Presenting/SheetPresenter.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace wendle {

class BriefPasteBox;
class BriefReviewList;
class BusyWheel;

// "Fill from a brief": the client's brief pasted, chosen or dropped, then,
// once the writer on this computer has read it, every box a brief can fill
// with its proposal to tick, change and add to the board, or a note that the
// brief did not cover it. It follows the live job; "Fill the board" and "Add
// N to the board" are the default buttons (Return), "Cancel" (Escape) closes
// it and nothing is written.
class BriefSheet final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 820;
    static constexpr int kReviewHeight = 380;
    // What "Choose a file…" asks: the file's path, or empty when the user cancelled.
    using Chooser = std::function<QString(QWidget* parent)>;

    BriefSheet(WendleModel& model, BriefJob start, QWidget* parent = nullptr);
    // Shown while the briefs hold a job, one sheet per job.
    static void registerWith(SheetPresenter& presenter);

    // The job shown: the live one while it is this sheet's, else as it last was.
    const BriefJob& job() const { return shown_; }
    void setChooser(Chooser chooser) { chooser_ = std::move(chooser); }

    BriefPasteBox* pasteBox() const { return paste_; }
    QPushButton* chooseButton() const { return choose_; }
    QLabel* fileNote() const { return fileNote_; }
    QCheckBox* keepBox() const { return keep_; }
    QWidget* readingRow() const { return readingRow_; }
    QScrollArea* reviewArea() const { return review_; }
    BriefReviewList* reviewList() const { return list_; }
    QLabel* failure() const { return failure_; }
    QPushButton* backButton() const { return back_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* fillButton() const { return fill_; }
    QPushButton* addButton() const { return add_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab and Shift+Tab into the review list, from the buttons too, scroll
    // the box they land on into sight.
    bool focusNextPrevChild(bool next) override;

private:
    QWidget* entryFace();
    QWidget* failureRow();
    QWidget* buttonsRow();
    // Everything shown again from the job.
    void follow();
    // Changes the live job, while it is this sheet's.
    void edit(const std::function<void(BriefJob&)>& change);
    void choose();
    void tintFailure();
    void tintButtons();
    void fitHeight();
    // The file note cut with "…" to its room; the whole of it in its help.
    void fitFileNote();
    // The file the job's text was read from, noted with the box's undo steps
    // once its text came in.
    void noteFile(const BriefJob& job);
    // The file goes with its text: the box's Undo back before the text came
    // in forgets it, Redo that brings the text back brings it back.
    void fileFollowsUndo(BriefJob& job, const QString& text, int undoSteps);

    WendleModel& model_;
    BriefJob shown_;
    Chooser chooser_;
    QWidget* entry_ = nullptr;
    BriefPasteBox* paste_ = nullptr;
    QPushButton* choose_ = nullptr;
    QLabel* fileNote_ = nullptr;
    QCheckBox* keep_ = nullptr;
    QWidget* readingRow_ = nullptr;
    QScrollArea* review_ = nullptr;
    BriefReviewList* list_ = nullptr;
    QWidget* failureRow_ = nullptr;
    QLabel* failureMark_ = nullptr;
    QLabel* failure_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* fill_ = nullptr;
    QPushButton* add_ = nullptr;
    QString fileNoteText_;
    // The job's text as the paste box was last given it or wrote it.
    QString pasted_;
    bool reviewing_ = false;
    // The file whose text the paste box took in, as the box holds it, and the
    // box's undo steps with it in; `undone` while Undo has taken it back.
    struct TakenFile {
        int undoSteps = 0;
        QString text;
        std::optional<QString> name;
        std::optional<QUrl> url;
        bool undone = false;
    };
    std::optional<TakenFile> taken_;
};

}  // namespace wendle
