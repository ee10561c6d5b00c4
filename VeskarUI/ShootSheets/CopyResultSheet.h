#pragma once
#include "VeskarModel/AppModel.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;

// After a copy that did not bring every file across: its summary lines, and
// that every file left out is still red on the card. OK shows the next result
// waiting, if any.
class CopyResultSheet : public QWidget {
    Q_OBJECT
public:
    CopyResultSheet(AppModel& model, QWidget* parent = nullptr);
    const std::optional<CopyOutcomes::CopyResult>& shown() const { return result_; }
    // What the sheet says happened: "Copy stopped", or finished with files left out.
    QString title() const;

    void ok();
    void openBoth();

private:
    void refresh();
    AppModel& model_;
    std::optional<CopyOutcomes::CopyResult> result_;
    QLabel* icon_;
    QLabel* heading_;
    QVBoxLayout* lines_;
};
