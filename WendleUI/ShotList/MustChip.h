#pragma once
#include <QAbstractButton>

namespace wendle {

// The small "Must" chip beside a shot's description: accent words on a tinted
// fill when the shot is a must-have, faint and outlined at 70 % otherwise.
class MustChip final : public QAbstractButton {
    Q_OBJECT
public:
    explicit MustChip(QWidget* parent = nullptr);
    void setOn(bool on);
    bool on() const { return on_; }
    QSize sizeHint() const override;
    // The size every chip is shown at.
    static QSize shownSize();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool on_ = false;
};

}  // namespace wendle
