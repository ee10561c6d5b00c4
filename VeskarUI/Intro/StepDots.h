#pragma once
#include <QWidget>

// Where the intro is: one capsule per numbered step, the current one long and
// in the text colour, the others short and faint. Read out as "Step n of m".
class StepDots : public QWidget {
    Q_OBJECT
public:
    StepDots(int current, int total, QWidget* parent = nullptr);
    // The intro's number of dots: its three steps and the extra last pages.
    static int totalFor(size_t lastPages) { return static_cast<int>(lastPages) + 3; }
    static QString spoken(int current, int total);
    int current() const { return current_; }
    int total() const { return total_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int current_, total_;
};
