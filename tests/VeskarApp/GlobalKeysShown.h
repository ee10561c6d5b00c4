#pragma once
// What the running program's windows say about its two global keys: the
// header's sort tip as a hover brings it up, the key caps of the settings'
// shortcut rows and their tips, and whether the sort window's title names its key.
#include "VeskarApp/AppDelegate.h"
#include "VeskarModel/AppModel.h"
#include "VeskarUI/Sorting/SortDownloadsView.h"
#include "VeskarUI/Sorting/SortWindow.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMainWindow>
#include <QStringList>
#include <QToolButton>
#include <QToolTip>

struct GlobalKeysShown {
    QString sortTip;
    QStringList keyCaps;
    QStringList keyTips;
    bool sortTitleKey = false;

    explicit GlobalKeysShown(AppDelegate& d) {
        d.model().hooks().windows.showWindow();
        if (auto* sort = d.mainWindow() ? d.mainWindow()->findChild<QToolButton*>("sortDownloads") : nullptr) {
            QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), sort->mapToGlobal(QPoint(2, 2)));
            QCoreApplication::sendEvent(sort, &hover);
            QToolTip::hideText();
            sortTip = sort->toolTip();
        }
        d.showSettingsWindow();
        for (QLabel* cap : d.settingsWindow()->findChildren<QLabel*>("keyCap")) {
            keyCaps << cap->text();
            keyTips << cap->parentWidget()->toolTip();
        }
        d.model().openSort();
        if (SortWindow* w = SortWindow::existing(d.model()))
            if (auto* view = w->findChild<SortDownloadsView*>()) sortTitleKey = view->shortcut()->isVisibleTo(view);
    }
};
