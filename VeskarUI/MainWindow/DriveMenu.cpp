/*
 * Builds the context menu of one drive row from the model's state at the moment of the call: the
 * roles first, then what a plugged-in drive allows. The entries don't follow later changes, so the
 * handlers check the model again when one is chosen, and do nothing if the model or the session
 * has gone by then.
 */
#include "VeskarUI/MainWindow/DriveMenu.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Drives/DriveSession.h"
#include "VeskarModel/Drives/RoleKeeping.h"

#include <QMenu>
#include <QPointer>

QMenu* driveMenu(AppModel& model, const DriveRecord& drive, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("driveMenu"));
    const DriveSession* session = model.plugged(drive.uuid);
    const bool looksLikeCard = session && session->looksLikeCardBecause();
    const bool plugged = model.driveList().isMounted(drive);
    QMenu* roles = menu->addMenu(looksLikeCard ? QStringLiteral("This is a…") : QStringLiteral("This drive is a…"));
    roles->setObjectName(QStringLiteral("roleMenu"));
    QPointer<AppModel> m(&model);
    const auto role = [&](const QString& text, DriveRole r) {
        QAction* a = roles->addAction(text);
        // The handler holds the model weakly and the record as a copy, since the caller's
        // reference may no longer be valid when the entry is chosen.
        QObject::connect(a, &QAction::triggered, roles, [m, drive, r] {
            if (m) m->roleKeeping().changeRole(drive, r);
        });
        return a;
    };
    role(QStringLiteral("Card"), DriveRole::card);
    if (!looksLikeCard) {
        // Greyed out while the drive isn't mounted; the other roles can be given to an unplugged
        // drive too.
        role(QStringLiteral("My working drive"), DriveRole::working)->setEnabled(plugged);
        role(QStringLiteral("Backup drive"), DriveRole::backup);
    }
    role(QStringLiteral("Ignore"), DriveRole::ignore);
    if (plugged) {
        QAction* again = menu->addAction(QStringLiteral("Check again"));
        QObject::connect(again, &QAction::triggered, menu, [m, drive] {
            if (DriveSession* session = m ? m->plugged(drive.uuid) : nullptr) session->checkAgain();
        });
    }
    // The row's eject button, for the keyboard: the same action from the menu.
    if (drive.role == DriveRole::backup && plugged) {
        QAction* eject = menu->addAction(QStringLiteral("Eject"));
        QObject::connect(eject, &QAction::triggered, menu, [m, drive] {
            if (DriveSession* session = m ? m->plugged(drive.uuid) : nullptr) session->eject();
        });
    }
    return menu;
}
