#pragma once
// The settings window's fixture: its content over a real model and catalog,
// shown offscreen with the test's timers and kernel, its widgets found by
// name and clicked for real.
#include "Application.h"
#include "VeskarModel/Setup/IntroFlow.h"
#include "VeskarUI/StdText.h"
#include "Harness.h"

#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarCore/Copy/BackupTo.h"
#include "VeskarCore/Copy/Plans.h"
#include "VeskarCore/Drives/PlugInNotes.h"
#include "VeskarModel/Messages.h"
#include "VeskarUI/Backups/BackupFolderSheet.h"
#include "VeskarUI/Backups/BackupSettings.h"
#include "VeskarUI/Kit/KitSwitch.h"
#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "VeskarUI/Kit/LinkButton.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Settings/KnowRow.h"
#include "VeskarUI/Settings/NavigationRow.h"
#include "VeskarUI/Settings/SettingsTexts.h"
#include "VeskarUI/Settings/SettingsView.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

class Settings : public ModelFixture {
protected:
    void SetUp() override { ensureApplication(); }

    // The view over the model, shown, with the test's timers and kernel.
    SettingsView& open(AppModel& m, SettingsPage page = SettingsPage::main()) {
        SettingsView::Options o;
        o.after = [this](int ms, std::function<void()> then) { timers.push_back({ms, std::move(then)}); };
        o.kernel = [] { return QStringLiteral("6.1.0-18-amd64"); };
        m.globalKeys().setHold(GlobalKeys::Key::openBoth, GlobalKeys::Hold::held);
        m.globalKeys().setHold(GlobalKeys::Key::sort, GlobalKeys::Hold::held);
        view = std::make_unique<SettingsView>(m, page, std::move(o));
        view->show();
        return *view;
    }
    template <class W = QWidget>
    W* find(const QString& name) {
        view->refreshNow();
        return view->findChild<W*>(name);
    }
    struct Row {
        QString uuid, name;
        DriveRole role;
    };
    // These drives, and a folder on this computer (F1, "Footage"), in the catalog.
    void catalogue(const std::vector<Row>& rows) {
        Catalog c(space.catalogPath());
        for (const Row& r : rows) catalogueDrive(c, r.uuid, r.name, r.role);
        DriveRecord folder = catalogueDrive(c, "F1", "Footage", DriveRole::working);
        folder.fileSystem = ComputerFolders::fileSystem;
        c.upsertDrive(folder);
    }
    // Camera folders made at the volume's top, its drive (`d`) catalogued as
    // ignored, the model started and the drive's page open, Working picked on
    // it and the volume read. Call it under ASSERT_NO_FATAL_FAILURE.
    void askWorkingOfACard(const MountedVolume& volume, DriveRecord& d) {
        QDir().mkpath(volume.mountPoint() + "/DCIM/100CANON");
        {
            Catalog c(space.catalogPath());
            d = catalogueVolume(c, volume.mountPoint(), DriveRole::ignore);
        }
        AppModel& m = start();
        StandInDrives::mounts(m)[d.uuid] = volume.mountPoint();
        SettingsView& v = open(m, SettingsPage::drive(d.uuid));
        auto* picker = find<QComboBox>("rolePicker");
        ASSERT_NE(picker, nullptr);
        picker->setCurrentIndex(0);
        emit picker->activated(0);
        ASSERT_TRUE(finished(m.idle()));  // the volume is read off the GUI thread
        v.refreshNow();
    }
    // The stored setting, once the model's writes off the GUI thread have landed.
    QString setting(const QString& key) {
        EXPECT_TRUE(finished(model().idle()));
        return model().catalog().setting(key).value_or("(none)");
    }
    QString label(const QString& name) {
        auto* l = find<QLabel>(name);
        return l ? l->text() : QString("(none)");
    }
    // The titles and subtitles of the drive rows, in order.
    QStringList driveRows() {
        view->refreshNow();
        QStringList out;
        for (NavigationRow* r : view->findChildren<NavigationRow*>())
            if (r->objectName().startsWith("drive:")) out << r->title() + " / " + r->subtitle();
        return out;
    }
    void click(QWidget* w) {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
        view->refreshNow();
    }

    struct Timer {
        int ms;
        std::function<void()> then;
    };
    std::vector<Timer> timers;
    std::unique_ptr<SettingsView> view;
};
