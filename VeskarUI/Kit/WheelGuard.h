#pragma once
#include <QObject>

class QComboBox;

// A choice that changes something stored (a drive's role, where backups go, a
// layout's date style) is not changed by the mouse wheel passing over it on
// its way down a page: the wheel goes on to what scrolls around it. The
// choice is made by clicking it or from the keyboard.
class WheelGuard : public QObject {
    Q_OBJECT
public:
    static void install(QComboBox* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
