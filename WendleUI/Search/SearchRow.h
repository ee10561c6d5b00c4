#pragma once
#include <QAbstractButton>
#include <QStringList>

namespace wendle {

// One hit of the search panel: its kind small and semibold above its text,
// which wraps onto two lines at most, the second ending in "…" when the text
// goes on. The whole row is the button: a click, or Space or Return while it
// has the keyboard, chooses it.
class SearchRow final : public QAbstractButton {
    Q_OBJECT
public:
    SearchRow(const QString& kind, const QString& text, QWidget* parent = nullptr);
    const QString& kind() const { return kind_; }
    const QString& text() const { return text_; }
    // The text's lines as drawn at the row's width: two at most.
    QStringList shownLines(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString kind_;
    QString text_;
    bool over_ = false;
};

}  // namespace wendle
