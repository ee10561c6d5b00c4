#pragma once
#include <QLineEdit>
#include <functional>

// A folder name typed by the user that the model owns: every edit goes to
// `changed`, and the field then shows the model's value again (setValue), so
// a name the model does not take does not stay on screen.
class NameField : public QLineEdit {
    Q_OBJECT
public:
    NameField(const QString& text, int width, std::function<void(const QString&)> changed, QWidget* parent = nullptr);
    // The model's value; the cursor stays where it was when the text changes.
    void setValue(const QString& text);
    const QString& value() const { return value_; }

private:
    QString value_;
    std::function<void(const QString&)> changed_;
};
