#pragma once
#include <QWidget>

namespace wendle {

class BriefPasteEditor;

// The box the brief is pasted into: a plain-text editor inset on the card
// fill inside a hairline, lit in the drop colours with a blue edge while files
// are dragged over it; "Paste the brief here…" shows while it is empty.
class BriefPasteBox final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 260;

    explicit BriefPasteBox(QWidget* parent = nullptr);
    BriefPasteEditor* editor() const { return editor_; }
    bool dropOn() const { return dropOn_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setDropOn(bool on);
    void tintPlaceholder();

    BriefPasteEditor* editor_;
    bool dropOn_ = false;
};

}  // namespace wendle
