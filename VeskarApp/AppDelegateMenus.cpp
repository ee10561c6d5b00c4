// The main window's menus.
#include "VeskarApp/AppDelegate.h"

#include "VeskarApp/Wendle/TwoAreas.h"
#include "WendleUI/RootView/WendleMenus.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

void AppDelegate::buildMenus(QMainWindow* window) {
    QMenuBar* bar = window->menuBar();
    appMenu_ = bar->addMenu(QStringLiteral("Veskar"));
    QAction* check = appMenu_->addAction(QStringLiteral("Check for Updates…"));
    check->setObjectName(QStringLiteral("checkForUpdates"));
    Updater* updater = updates_->controller.get();
    check->setEnabled(updater != nullptr);
    // Without an updater the item could never be used: it is not shown.
    check->setVisible(updater != nullptr);
    if (updater) connect(check, &QAction::triggered, this, [updater] { updater->checkNow(); });
    appMenu_->addSeparator();
    QAction* settings = appMenu_->addAction(QStringLiteral("Settings…"));
    settings->setObjectName(QStringLiteral("settings"));
    settings->setShortcut(settingsKey);
    // The offload area's settings, chosen in the menu or by its key in every
    // window of the program; the key alone means the planning settings while
    // that area is in front (see the constructor).
    settings->setShortcutContext(Qt::ApplicationShortcut);
    connect(settings, &QAction::triggered, this, [this] { showSettingsWindow(); });
    QAction* backups = appMenu_->addAction(QStringLiteral("Set up backup drives…"));
    backups->setObjectName(QStringLiteral("setUpBackups"));
    connect(backups, &QAction::triggered, this, [this] {
        showCardsWindow();
        model_->backupSetupOffer().setShown(true);
    });
    appMenu_->addSeparator();
    QAction* quit = appMenu_->addAction(QStringLiteral("Quit"));
    quit->setObjectName(QStringLiteral("quit"));
    quit->setShortcut(quitKey);
    // Its key quits from every window of the program (see the constructor).
    quit->setShortcutContext(Qt::ApplicationShortcut);
    connect(quit, &QAction::triggered, this, [this] { requestQuit(true); });

    QMenu* windows = bar->addMenu(QStringLiteral("Window"));
    // Never empty, in either area: the backup items below come and go.
    QAction* minimise = windows->addAction(QStringLiteral("Minimise"));
    minimise->setObjectName(QStringLiteral("minimise"));
    minimise->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    connect(minimise, &QAction::triggered, this, [this] {
        if (window_) window_->showMinimized();
    });
    windows->addSeparator()->setObjectName(QStringLiteral("minimiseDivider"));
    QAction* progress = windows->addAction(QStringLiteral("Backup Progress"));
    progress->setObjectName(QStringLiteral("backupProgress"));
    connect(progress, &QAction::triggered, this, [this] { model_->backupRunner().showWindow(); });
    QAction* divider = windows->addSeparator();
    divider->setObjectName(QStringLiteral("backupProgressDivider"));

    QMenu* help = bar->addMenu(QStringLiteral("Help"));
    QAction* support = help->addAction(QStringLiteral("Contact support…"));
    support->setObjectName(QStringLiteral("contactSupport"));
    connect(support, &QAction::triggered, this, [this] {
        model_->settingsHelp().setAsked(true);
        showSettingsWindow();
    });

    // The planning area's menus, in the bar while that area is in front of the active main window.
    if (auto* areas = qobject_cast<TwoAreas*>(window->centralWidget())) {
        auto* planning = new wendle::WendleMenus(*areas->planning(), *bar, areas);
        const auto follow = [planning, w = wendle_.get()] {
            planning->setActive(w->area() == Wendle::Area::wendle && w->windowInFront());
        };
        connect(wendle_.get(), &Wendle::areaChanged, planning, follow);
        connect(wendle_.get(), &Wendle::windowInFrontChanged, planning, follow);
        follow();
    }

    connect(model_.get(), &AppModel::modelChanged, this, &AppDelegate::refreshMenus);
    refreshMenus();
}

void AppDelegate::refreshMenus() {
    if (!window_ && !appMenu_) return;
    const bool backups = model_->driveList().hasBackupDrives() && !model_->asleep();
    for (const char* name : {"setUpBackups", "backupProgress", "backupProgressDivider", "minimiseDivider"})
        if (QAction* a = action(QString::fromLatin1(name))) a->setVisible(backups);
}

QAction* AppDelegate::action(const QString& objectName) const {
    if (!appMenu_) return nullptr;
    QWidget* bar = appMenu_->parentWidget();
    return bar ? bar->findChild<QAction*>(objectName) : nullptr;
}
