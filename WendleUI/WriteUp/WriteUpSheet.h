#pragma once
#include "WendleModel/WendleModel.h"
#include "WendleModel/WriteUps/WriteUpJob.h"
#include "WendleUI/Presenting/SheetPresenter.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <set>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTextEdit;

namespace wendle {

class PlanningLabel;
class WriteUpNote;

// "Write up <box>": the box's notes beside the writer's text, which the user
// may change, with the numbers and times the notes never gave pointed out.
// It follows the live job: "Writing…" while the writer works, its message
// when it failed, else an editor holding the text. The board changes only
// through "Use this" (Return); "Keep mine" (Escape) closes it and the box
// keeps its notes; "Try again" runs the writer again. Each acts on the job
// the sheet was opened for, never on one started while it is open.
class WriteUpSheet final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 820;
    static constexpr int kColumnHeight = 280;

    WriteUpSheet(WendleModel& model, WriteUpJob start, QWidget* parent = nullptr);
    // Shown while the write-ups hold a job, one sheet per job.
    static void registerWith(SheetPresenter& presenter);

    // The job shown: the live one while it is this sheet's, else as it last was.
    const WriteUpJob& job() const;
    // The text in the editor, the user's edits included.
    const QString& edited() const { return edited_; }

    QLabel* heading() const;
    QTextEdit* notes() const { return notes_; }
    QTextEdit* editor() const { return editor_; }
    // The right column's face: working, failed or the editor.
    QWidget* shownFace() const;
    QLabel* failure() const { return failure_; }
    // The note beside the buttons; hidden while working or failed. However
    // long, it scrolls within what the screen leaves of the sheet's height.
    WriteUpNote* note() const { return note_; }
    QPushButton* keepButton() const { return keep_; }
    QPushButton* againButton() const { return again_; }
    QPushButton* useButton() const { return use_; }

    // "Keep mine", Escape or the window's close: the sheet's job closes.
    void reject() override;

    // Called before each check of the editor's text, on the thread that checks
    // it, with the text (tests hold a check there).
    void setChecking(std::function<void(const QString& text)> checking) { checking_ = std::move(checking); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* notesColumn();
    QWidget* writtenColumn();
    QWidget* controlsRow();
    // Whether the write-ups still hold this sheet's job.
    bool live() const;
    // Everything shown again from the job.
    void follow();
    void showEdited();
    // The note row shown or hidden; a check of the text started when the one
    // shown is of another. True when the row came or went.
    bool followNote();
    // The text checked off the GUI thread, one check at a time: typed on while
    // one runs, the text as it then is is checked once it is in.
    void checkEdited();
    void paintNote();
    void tintAgain();
    // As tall as its rows need at its width (a long check wraps), but never
    // taller than its screen: what the other rows leave is the note's to scroll in.
    void fitHeight();
    int heightOfRows();

    WendleModel& model_;
    WriteUpJob shown_;
    QString edited_;
    std::optional<QString> seenResult_;
    // The numbers the notes give, read when the sheet opens: each edit is
    // checked against these, however long the notes.
    std::shared_ptr<const std::set<QString>> notesNumbers_;
    // The text the note's check is of (none before the first is in), and what it found.
    std::optional<QString> checked_;
    QStringList unsupported_;
    bool checkRunning_ = false;
    // The frame's height the last fit left out (a new one fits again).
    int fittedFrame_ = 0;
    std::function<void(const QString&)> checking_;
    PlanningLabel* heading_ = nullptr;
    QTextEdit* notes_ = nullptr;
    QStackedWidget* faces_ = nullptr;
    QWidget* working_ = nullptr;
    QLabel* failure_ = nullptr;
    QTextEdit* editor_ = nullptr;
    QLabel* noteMark_ = nullptr;
    WriteUpNote* note_ = nullptr;
    QWidget* noteRow_ = nullptr;
    QWidget* controls_ = nullptr;
    QPushButton* keep_ = nullptr;
    QPushButton* again_ = nullptr;
    QPushButton* use_ = nullptr;
};

}  // namespace wendle
