#pragma once
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

// The box a sheet shows folders or files in: a scrolling column of a fixed
// height on a faint rounded fill, outlined where the sheet asks for it.
class SheetBox : public QWidget {
    Q_OBJECT
public:
    SheetBox(int height, bool outlined, QWidget* parent = nullptr);
    // The column inside, padded 8 px.
    QVBoxLayout* column() const { return column_; }
    QWidget* content() const { return content_; }
    // The content holds the controls the keyboard goes to: the box is then no
    // stop of its own (each control scrolls into sight as it takes the focus).
    void controlsInside();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool outlined_;
    QScrollArea* scroll_;
    QWidget* content_;
    QVBoxLayout* column_;
};
