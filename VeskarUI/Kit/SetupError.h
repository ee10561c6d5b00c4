#pragma once
#include <QWidget>
#include <optional>

class QLabel;

// The error line of a set-up page: a warning symbol and the failure's own
// text in red; no room at all while there is no text.
class SetupError : public QWidget {
    Q_OBJECT
public:
    explicit SetupError(QWidget* parent = nullptr);
    void setText(const std::optional<QString>& text);
    std::optional<QString> text() const;

private:
    QLabel* text_;
};
