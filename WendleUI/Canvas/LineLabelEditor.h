#pragma once
#include <QFrame>
#include <functional>

class QLineEdit;

namespace wendle {

// The small field a line's label is written in, over the line's middle.
// Return reports the text as typed; closing it any other way changes nothing.
class LineLabelEditor final : public QFrame {
    Q_OBJECT
public:
    LineLabelEditor(const QString& text, std::function<void(const QString&)> done, QWidget* parent = nullptr);
    QLineEdit* field() const { return field_; }

private:
    QLineEdit* field_;
    std::function<void(const QString&)> done_;
};

}  // namespace wendle
