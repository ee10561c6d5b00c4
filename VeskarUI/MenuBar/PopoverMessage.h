#pragma once
#include <QWidget>
#include <functional>

class QLabel;

// The dismissible warning row at the top of the tray popover: a warning
// symbol, the message as written (wrapping), and "OK".
class PopoverMessage : public QWidget {
    Q_OBJECT
public:
    PopoverMessage(const QString& text, std::function<void()> dismiss, QWidget* parent = nullptr);
    QString text() const;
    static constexpr int rowWidth = 316;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLabel* text_;
};
