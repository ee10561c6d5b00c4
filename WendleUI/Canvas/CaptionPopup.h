#pragma once
#include <QFrame>
#include <functional>

class QLineEdit;

namespace wendle {

// The caption of one picture typed in a small popup under its tile: a single
// field with the prompt "Caption", focused when shown. Return hands the text
// to `done` and closes; closing any other way (Escape, a click elsewhere)
// drops what was typed.
class CaptionPopup final : public QFrame {
    Q_OBJECT
public:
    CaptionPopup(const QString& caption, std::function<void(const QString&)> done, QWidget* parent);
    QLineEdit* field() const { return field_; }
    // Shown centred under the picture (its rectangle on the screen), or over
    // it where the screen has no room below, and kept inside the screen.
    void showBy(const QRect& picture);

private:
    QLineEdit* field_;
    std::function<void(const QString&)> done_;
};

}  // namespace wendle
