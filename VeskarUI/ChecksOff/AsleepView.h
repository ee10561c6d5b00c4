#pragma once
#include <QWidget>

class AppModel;
class QPushButton;

// What the main window shows in place of a drive's page while checks are off:
// the moon, "Veskar checks are off", what that means, and the button that
// switches them on again.
class AsleepView : public QWidget {
    Q_OBJECT
public:
    static inline const QString title = QStringLiteral("Veskar checks are off");
    static const QString& detail();
    static inline const QString switchOn = QStringLiteral("Switch on Veskar checks");

    explicit AsleepView(AppModel& model, QWidget* parent = nullptr);
    QPushButton* switchOnButton() const { return button_; }
    // Makes the main window show this view while checks are off.
    static void install();

private:
    QPushButton* button_;
};
