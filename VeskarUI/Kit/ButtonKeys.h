#pragma once
#include <QObject>

class QShortcut;
class QWidget;
class SetupButton;

// The keys of a set-up page: Return presses the page's default button and
// Escape its cancel button, each only while that button shows and is enabled.
// Return presses instead the button the user moved the keyboard's focus to
// (focusedButton), and is left to a focused field that takes it itself.
class ButtonKeys : public QObject {
    Q_OBJECT
public:
    explicit ButtonKeys(QWidget* host);
    // The buttons the keys would press now, or none.
    SetupButton* defaultButton() const;
    SetupButton* cancelButton() const;

private:
    SetupButton* find(bool cancel) const;

    QWidget* host_;
    QShortcut *enter_, *enterPad_;
};
