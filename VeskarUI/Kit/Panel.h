#pragma once
#include <QWidget>

class QVBoxLayout;

// A panel of a set-up page: its rows stacked 6 px apart inside 14 px of margin,
// on a rounded fill in the panel colour with a faint outline.
class Panel : public QWidget {
    Q_OBJECT
public:
    explicit Panel(QWidget* parent = nullptr);
    QVBoxLayout* rows() const { return rows_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QVBoxLayout* rows_;
};
