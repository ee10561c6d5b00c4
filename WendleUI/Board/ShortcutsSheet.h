#pragma once
#include <QDialog>

class QPushButton;

namespace wendle {

// "Keyboard shortcuts": the board's keys and gestures from the binding table,
// in their groups two to a row, read-only. "Done" and Escape close it.
class ShortcutsSheet final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 860;
    static constexpr int kHeight = 640;
    explicit ShortcutsSheet(QWidget* parent = nullptr);
    // A sheet over the window, gone once closed; the one already up when there is one.
    static ShortcutsSheet* openOver(QWidget* window);
    QPushButton* doneButton() const { return done_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* done_;
};

}  // namespace wendle
