#pragma once
#include "VeskarModel/AppModel.h"

#include <QWidget>

class QLabel;
class QScrollArea;
class QVBoxLayout;

// After a copy with something to tell: its summary lines and, when it did not
// bring every file across, that every file left out is still red on the card.
// OK shows the next result waiting, if any.
class CopyResultSheet : public QWidget {
    Q_OBJECT
public:
    CopyResultSheet(AppModel& model, QWidget* parent = nullptr);
    const std::optional<CopyOutcomes::CopyResult>& shown() const { return result_; }
    // What the sheet says happened: "Copy stopped", or finished with files left
    // out, or finished whole with something to know.
    QString title() const;

    void ok();
    void openBoth();

protected:
    // The symbol and the heading are tinted again when the palette changes.
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void tint();
    // The lines as tall as they need at the sheet's width, up to half the
    // screen's height; a longer result scrolls there, above the buttons.
    void fitLines();
    AppModel& model_;
    std::optional<CopyOutcomes::CopyResult> result_;
    QLabel* icon_;
    QLabel* heading_;
    QLabel* stillRed_;
    QScrollArea* scroll_;
    QVBoxLayout* lines_;
};
