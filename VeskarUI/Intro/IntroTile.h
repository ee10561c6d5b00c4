#pragma once
#include <QWidget>

class QVBoxLayout;

// A rounded tile in the panel fill (radius 10) holding a column of content:
// the welcome page's cards and news, the access page's panel, the drive list's
// waiting and card rows.
class IntroTile : public QWidget {
    Q_OBJECT
public:
    IntroTile(QMargins padding, int spacing, QWidget* parent = nullptr);
    QVBoxLayout* column() const { return column_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QVBoxLayout* column_;
};
