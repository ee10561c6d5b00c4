#pragma once
#include <QFrame>
#include <QPointer>
#include <functional>

namespace wendle {

// A panel inside the window, under an anchor (a toolbar button), over the
// content: 420 wide, as tall as its content asks. Escape, a click outside it
// (other than on the anchor, which toggles it itself) and its owner close it
// through `close`; the keyboard focus goes into it when it opens, and back to
// the anchor when it goes.
class InWindowPanel final : public QFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 420;

    InWindowPanel(QWidget* host, QWidget* anchor, std::function<void()> close);
    ~InWindowPanel() override;
    // The content, laid out inside with no margin of its own.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }
    // Under the anchor, its right edge at the anchor's (kept inside the host).
    void place();
    // Shown and placed, the focus on the content's first control.
    void open();
    // Hidden, the focus back on the anchor; the owner deletes it.
    void giveBackFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* host_;
    QPointer<QWidget> anchor_;
    std::function<void()> close_;
    QWidget* content_ = nullptr;
};

}  // namespace wendle
