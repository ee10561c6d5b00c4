#pragma once
#include <QAbstractButton>

class QHBoxLayout;

// A row or card to pick, drawn on a rounded tile with a radio mark at its
// leading or trailing edge (or none): the pale blue fill and a blue outline
// when picked, the panel fill and a faint outline otherwise. The whole
// rectangle takes the click and Space; the page sets `picked` from the model.
// A dimmed row is drawn at half strength and takes no input.
class PickRow : public QAbstractButton {
    Q_OBJECT
public:
    enum class Mark { none, leading, trailing };
    PickRow(Mark mark, double radius, QWidget* parent = nullptr);
    // The row's content, left to right, inside its padding.
    QHBoxLayout* body() const { return body_; }
    void setPicked(bool on);
    bool picked() const { return isChecked(); }
    void setDimmed(bool dimmed);
    bool dimmed() const { return dimmed_; }
    Mark mark() const { return mark_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void nextCheckState() override {}
    bool event(QEvent* e) override;

private:
    Mark mark_;
    double radius_;
    bool dimmed_ = false;
    QHBoxLayout* body_;
};
