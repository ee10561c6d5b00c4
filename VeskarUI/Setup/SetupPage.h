#pragma once
#include "VeskarModel/AppModel.h"

#include <QWidget>

// A page or step of the folder set-up. It is made when shown and dropped when
// left; while it shows, each new record of the set-up reaches present(), which
// changes only what differs, so a field being typed in keeps its focus.
class SetupPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void present(const AppModel::FolderSetup& f) = 0;
    // The page's controls in the order Tab reaches them; empty: by their place on screen.
    virtual QList<QWidget*> focusChain() const { return {}; }
};
