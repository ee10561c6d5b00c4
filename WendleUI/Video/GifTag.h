#pragma once
#include <QAbstractButton>

namespace wendle {

// The small "GIF" capsule: blue with a tick when on, outlined with a plus when
// off. As a button it turns one GIF pick on or off; as the legend it only shows.
class GifTag final : public QAbstractButton {
    Q_OBJECT
public:
    explicit GifTag(QWidget* parent = nullptr);
    void setOn(bool on);
    bool on() const { return on_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool on_ = false;
};

}  // namespace wendle
