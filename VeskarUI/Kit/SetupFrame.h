#pragma once
#include <QWidget>

class QLabel;
class QVBoxLayout;

// The frame of the set-up window's content, exactly `size`: the title centred
// in a 38 px strip, a divider, and the content stacked from the top, 16 px
// apart, inside 32 px of margin.
class SetupFrame : public QWidget {
    Q_OBJECT
public:
    SetupFrame(const QString& title, QSize size, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    QString title() const;
    QVBoxLayout* content() const { return content_; }

private:
    QLabel* title_;
    QVBoxLayout* content_;
};
