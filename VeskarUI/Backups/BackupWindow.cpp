/*
 * Keeps one progress window for each runner and links it to the model's show and close hooks. The
 * first show makes the window and stores it in a property of the runner, where existing() finds it
 * later. A close reaches the runner through windowClosed(), unless the close hook asked for it.
 */
#include "VeskarUI/Backups/BackupWindow.h"

#include "VeskarModel/AppModel.h"
#include "VeskarModel/Backups/BackupRunner.h"
#include "VeskarUI/Backups/BackupProgressView.h"

#include <QCloseEvent>
#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
const char* backupWindowProperty = "veskarBackupWindow";
}

// The hooks' two sides: shown and brought forward, or closed for the runner
// without telling it.
struct BackupWindowHooks {
    static BackupWindow* window(AppModel& model) {
        if (BackupWindow* w = BackupWindow::existing(model)) return w;
        BackupRunner& runner = model.backupRunner();
        auto* w = new BackupWindow(runner);
        // Stored as a plain QObject pointer, the type existing() reads back before casting.
        runner.setProperty(backupWindowProperty, QVariant::fromValue(static_cast<QObject*>(w)));
        // The window goes with the runner, before the runner's state does.
        QObject::connect(&runner, &QObject::destroyed, w, [w] { delete w; });
        return w;
    }
    static void close(AppModel& model) {
        BackupWindow* w = BackupWindow::existing(model);
        if (!w || !w->isVisible()) return;
        // Set only around close(), which delivers the close event before it returns, so the next
        // close by the user is reported again.
        w->closingForRunner_ = true;
        w->close();
        w->closingForRunner_ = false;
    }
};

BackupWindow::BackupWindow(BackupRunner& runner, QWidget* parent) : QWidget(parent, Qt::Window), runner_(runner) {
    setObjectName(QStringLiteral("backupWindow"));
    setWindowTitle(QStringLiteral("Backing up"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Holds the window at its content's preferred size: it follows the view and can't be resized
    // by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    view_ = new BackupProgressView(runner, this);
    layout->addWidget(view_);
    // Closed from the keyboard as the settings windows are; the runner hears
    // of it as of a close by hand.
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }
}

void BackupWindow::closeEvent(QCloseEvent* event) {
    if (!closingForRunner_) runner_.windowClosed();
    QWidget::closeEvent(event);
}

BackupWindow* BackupWindow::existing(AppModel& model) {
    // With no window made yet the property is empty, which gives a null pointer, and the cast
    // passes that on.
    return qobject_cast<BackupWindow*>(model.backupRunner().property(backupWindowProperty).value<QObject*>());
}

void BackupWindow::install(AppModel& model) {
    // The hooks may outlive the model, so they hold a pointer that turns null with it.
    const QPointer<AppModel> weak(&model);
    model.hooks().windows.showBackupProgress = [weak] {
        if (!weak) return;
        BackupWindow* w = BackupWindowHooks::window(*weak);
        w->show();
        if (w->isMinimized()) w->showNormal();
        w->raise();
        w->activateWindow();
    };
    model.hooks().windows.closeBackupProgress = [weak] {
        if (weak) BackupWindowHooks::close(*weak);
    };
}
