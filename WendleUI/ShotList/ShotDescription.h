#pragma once
#include <QPlainTextEdit>
#include <functional>

namespace wendle {

// A shot's description typed in place: plain, borderless, one line high when
// empty and growing down to three lines as the text wraps. Every change of
// the text is handed on at once; setting the text from the model is not.
class ShotDescription final : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ShotDescription(std::function<void(const QString&)> typed, QWidget* parent = nullptr);
    // The model's text, shown unless it is what the field holds already.
    void showText(const QString& text);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The lines it shows now (1 to 3).
    int shownLines() const;
    // The height a field `width` wide holding `text` takes, without making one.
    static int heightFor(const QString& text, int width);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fit();
    void applyColour();
    std::function<void(const QString&)> typed_;
    bool showing_ = false;
};

}  // namespace wendle
