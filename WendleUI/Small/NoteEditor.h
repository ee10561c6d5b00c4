#pragma once
#include <QPlainTextEdit>
#include <functional>

namespace wendle {

// The plain-text editor that takes the place of NoteWords while the user
// types: transparent, no frame or scroll bars, its first line where NoteWords
// draws it, the placeholder behind it while the text is empty. Every change is
// handed to `changed`. Made with `startTyping`, it takes the keyboard focus
// once it is on screen.
class NoteEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    NoteEditor(const QString& text, QString placeholder, bool startTyping,
               std::function<void(const QString&)> changed, QWidget* parent = nullptr);
    // Where the first line's text starts, in the editor's coordinates.
    QPointF firstLine() const;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString placeholder_;
    bool startTyping_;
};

}  // namespace wendle
