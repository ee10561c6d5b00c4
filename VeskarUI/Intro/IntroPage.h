#pragma once
#include "VeskarModel/AppModel.h"

#include <QWidget>

// A page of the first-run intro. It is made when shown and dropped when left;
// it reads the model when made, and on each change of the model's fields
// refresh() touches only what differs.
class IntroPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void refresh(AppModel::Field) {}
    // The widget that takes the keyboard when the page shows; none: the default button.
    virtual QWidget* firstFocus() const { return nullptr; }
};
