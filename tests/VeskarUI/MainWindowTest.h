#pragma once
// The main window's fixture: a real model over a catalog of the drives given,
// the plugged ones mounted as stand-ins, with the check results, new drives
// and sidebar rows the tests give and read.
#include "Application.h"
#include "VeskarUI/StdText.h"
#include "Harness.h"
#include "Screenshots/LayoutCheck.h"

#include "VeskarModel/Messages.h"
#include "VeskarModel/ModelMessage.h"
#include "VeskarModel/Popover.h"
#include "VeskarUI/Backups/BackupSetupSheetRow.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/MainWindow/HeaderBar.h"
#include "VeskarUI/MainWindow/MainView.h"
#include "VeskarUI/MainWindow/RolePrompt.h"
#include "VeskarUI/MainWindow/Sidebar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

// A namespace of its own: its fixture's names (Window, Drive) are common ones.
namespace main_window_tests {

using Kind = MainView::PageChoice::Kind;

struct Drive {
    QString id;
    QString name;
    DriveRole role;
    bool plugged = false;
};

class Window : public ModelFixture {
protected:
    void SetUp() override {
        ensureApplication();
        BackupSetupSheetRow::install();
    }

    // A model over a catalog holding these drives; the plugged ones get a mount.
    AppModel& startWith(const std::vector<Drive>& drives) {
        {
            Catalog c(space.catalogPath());
            int n = 0;
            for (const Drive& d : drives) catalogueDrive(c, d.id, d.name, d.role, Date::fromReference(1000 + n++));
        }
        AppModel& m = start();
        for (const Drive& d : drives) {
            if (d.plugged) plug(d.id);
        }
        return m;
    }
    void plug(const QString& id) {
        StandInDrives::mounts(model())[id] = space.volumeRoot() + "/" + id;
        model().standInChanged(AppModel::Field::mounts);
    }
    void settle() { QCoreApplication::processEvents(); QCoreApplication::processEvents(); }
    static QString labelText(QWidget* in, const char* name) {
        auto* l = in->findChild<QLabel*>(name);
        return l ? l->text() : QString("<none>");
    }
};

// A card's check result whose colour is `status`: a red file, or every file green from memory.
inline Check1Result checked(const QString& card, Status status) {
    Check1Result r;
    r.cardUUID = card;
    Check1Result::File f;
    f.path = "DCIM/A.JPG";
    f.camera = "Sony FX3";
    f.status = status;
    r.files.push_back(f);
    if (status == Status::green) r.fromMemory = Date::fromReference(0);
    return r;
}

inline AppModel::PendingDrive pending(const QString& id, const QString& name, DriveRole suggestion, bool card) {
    AppModel::PendingDrive p;
    p.id = id;
    p.name = name;
    p.suggestion = suggestion;
    p.looksLikeCard = card;
    p.capacity = 64'000'000'000;
    p.medium = MediumType::ssd;
    return p;
}

inline QStringList rows(SidebarList* list, const QString& heading) {
    QStringList out;
    for (int i = 0; i < list->items().rowCount(); ++i) {
        const QModelIndex h = list->items().index(i, 0);
        if (h.data().toString() != heading) continue;
        for (int r = 0; r < list->items().rowCount(h); ++r) out << list->items().index(r, 0, h).data().toString();
    }
    return out;
}

}  // namespace main_window_tests
