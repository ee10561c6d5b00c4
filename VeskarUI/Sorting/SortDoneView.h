#pragma once
#include "VeskarModel/Sorting/SortDone.h"

#include <QWidget>
#include <vector>

class AppModel;
class KitButton;
class LineLimitedLabel;
class QHBoxLayout;
class QLabel;
class QProgressBar;

// What the sort window shows once a sort copy has finished: what was copied
// and checked and where it went, the copy's own lines when something went
// wrong (of a copy of every file, the line naming copies maybe checked from
// memory), each copied file with what became of its original, the offer to
// move the originals to the Bin (and the warning when the Bin empties itself),
// and "Sort more", "Show in File Manager" and "Done". Made for one result; the
// window makes a new one when the result changes.
class SortDoneView : public QWidget {
    Q_OBJECT
public:
    SortDoneView(AppModel& model, const SortDone& done, QWidget* parent = nullptr);
    // Presses "Done" (the window's Return).
    void pressDefault();

    QLabel* title() const { return title_; }
    QLabel* place() const { return place_; }
    const std::vector<QLabel*>& summaryLines() const { return summary_; }
    // One line per copied file: its name and note as the user reads them.
    const std::vector<QWidget*>& fileLines() const { return files_; }
    QLabel* binWarning() const { return warning_; }
    QLabel* status() const { return status_; }
    QWidget* checking() const { return checking_; }
    KitButton* moveButton() const { return move_; }
    KitButton* sortMoreButton() const { return sortMore_; }
    KitButton* showButton() const { return show_; }
    KitButton* doneButton() const { return done_; }
    bool allGood() const { return allGood_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;
    // A file's line with a note, resized: its name and note share it anew.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A file's line whose name a note follows.
    struct Noted {
        QWidget* line;
        LineLimitedLabel* name;
        QLabel* note;
    };
    // The parts, top to bottom: the panel with the outcome and the place, the
    // copy's lines above the copied files' list (the two scroll together), the
    // row of the status and the buttons.
    QWidget* buildPanel(AppModel& model, const SortDone& done, int count);
    QWidget* buildFileList(const SortDone& done, const std::vector<VerifiedCopy::Outcome>& copied);
    QHBoxLayout* buildActions(const SortDone& done, int count);
    QWidget* fileLine(const QString& name, const SortDone& done);

    AppModel& model_;
    bool allGood_ = false;
    QWidget* panel_;
    QLabel *title_, *place_, *warning_ = nullptr, *status_;
    std::vector<QLabel*> summary_;
    std::vector<QWidget*> files_;
    std::vector<Noted> noted_;
    QWidget* checking_ = nullptr;
    KitButton *move_ = nullptr, *sortMore_, *show_, *done_;
};
