#pragma once
#include <QLineEdit>

namespace wendle {

// A read-only line of text too long for its field, drawn cut in the middle so
// its start and its end both show. With the keyboard in it, the whole text
// shows and scrolls as a field's does, so what is selected and copied is the
// whole text, never the cut one.
class MiddleCutField final : public QLineEdit {
    Q_OBJECT
public:
    explicit MiddleCutField(QWidget* parent = nullptr);
    // The text as drawn now.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textRoom() const;
};

}  // namespace wendle
