#pragma once
#include <QWidget>

class AppModel;
class DestinationBox;
class KitButton;
class QLabel;
class QProgressBar;

// The foot of the sort window: where the downloads go, then one row: the
// copy's progress with Stop while a copy runs; else the clash question with
// Cancel and "Copy the others"; else the problem (in red, when there is one)
// above Close, "Open side by side" and the copy button. Return presses the
// row's default button and Escape its cancel button. It reads the model on
// each change and calls one model action per button.
class SortFooter : public QWidget {
    Q_OBJECT
public:
    explicit SortFooter(AppModel& model, QWidget* parent = nullptr);
    void refresh();
    // Presses the default (Return) or cancel (Escape) button of the row
    // showing, when there is one and it is enabled; true when one was pressed.
    bool pressDefault();
    bool pressCancel();

    DestinationBox* destination() const { return destination_; }
    QWidget* copyingRow() const { return copying_; }
    QWidget* clashRow() const { return clash_; }
    QWidget* normalRow() const { return normal_; }
    QLabel* progressLine() const { return progressLine_; }
    QProgressBar* progressBar() const { return bar_; }
    QLabel* clashMessage() const { return clashMessage_; }
    QLabel* problem() const { return problem_; }
    QLabel* stays() const { return stays_; }
    KitButton* stopButton() const { return stop_; }
    KitButton* cancelButton() const { return cancel_; }
    KitButton* copyOthersButton() const { return copyOthers_; }
    KitButton* closeButton() const { return close_; }
    KitButton* sideBySideButton() const { return sideBySide_; }
    KitButton* copyButton() const { return copy_; }

private:
    AppModel& model_;
    DestinationBox* destination_;
    QWidget *copying_, *clash_, *normal_;
    QLabel *progressLine_, *clashMessage_, *problem_, *stays_;
    QProgressBar* bar_;
    KitButton *stop_, *cancel_, *copyOthers_, *close_, *sideBySide_, *copy_;
};
