#pragma once
#include <QDialog>

// The window a shoot sheet's content is shown in, modal to the main window.
// Return presses the content's enabled main button, or the button the user
// moved the keyboard's focus to, and Escape its Cancel (or, without one,
// dismisses the sheet), once for a key held down.
class SheetDialog : public QDialog {
    Q_OBJECT
public:
    SheetDialog(QWidget* content, const QString& title, QWidget* parent);
    QWidget* content() const { return content_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* content_;
};
