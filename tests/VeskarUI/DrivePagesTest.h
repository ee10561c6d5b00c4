#pragma once
// The drive pages' fixture: a real model and catalog with the drives given,
// plugged in and out as stand-ins, their trees handed over, and the clicks
// the tests give the tables.
#include "Application.h"
#include "VeskarUI/StdText.h"
#include "Harness.h"
#include "Support/FakeFileManager.h"

#include "Common/StatusWords.h"
#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarCore/Status/DriveStatus.h"
#include "VeskarUI/DrivePages/DriveBrowser.h"
#include "VeskarUI/DrivePages/DrivePages.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/TableTuner.h"
#include "VeskarUI/Kit/Texts.h"
#include "VeskarUI/MainWindow/MainView.h"
#include "Support/DoubleClick.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>
#include <QDir>
#include <QFileInfo>

class DrivePagesTest : public ModelFixture {
protected:
    void SetUp() override { ensureApplication(); }

    AppModel& startWith(std::vector<std::tuple<QString, QString, DriveRole>> drives) {
        {
            Catalog c(space.catalogPath());
            int n = 0;
            for (const auto& [id, name, role] : drives)
                catalogueDrive(c, id, name, role, Date::fromReference(700000000 + n++));
        }
        return start();
    }
    // W1 "FAKE Work" plugged in, and cards C1 … C`cards` ("FAKE Card 1" …) of which the first `plugged` are.
    AppModel& startWithCards(int cards, int plugged) {
        std::vector<std::tuple<QString, QString, DriveRole>> drives{{"W1", "FAKE Work", DriveRole::working}};
        for (int i = 1; i <= cards; ++i)
            drives.emplace_back(QString("C%1").arg(i), QString("FAKE Card %1").arg(i), DriveRole::card);
        AppModel& m = startWith(drives);
        plug("W1");
        for (int i = 1; i <= plugged; ++i) plug(QString("C%1").arg(i));
        return m;
    }
    void plug(const QString& id, const QString& mount = {}) {
        StandInDrives::mounts(model())[id] = mount.isEmpty() ? space.volumeRoot() + "/" + id : mount;
        model().standInChanged(AppModel::Field::mounts);
    }
    void unplug(const QString& id) {
        StandInDrives::mounts(model()).erase(id);
        model().standInChanged(AppModel::Field::mounts);
    }
    void giveTree(const QString& id, std::vector<BrowseNode> nodes, double built = 1000) {
        AppModel::DriveTree tree;
        tree.items = DriveTrees::nodeCount(nodes);
        tree.nodes = std::move(nodes);
        tree.built = Date::fromReference(built);
        model().trees().handOver(id, std::move(tree));
    }
    DriveRecord record(const QString& id) { return *model().drive(id); }
    // A browse row of a file, and one of a folder holding `children`.
    static BrowseNode fileNode(const QString& path, int64_t size) {
        BrowseNode n;
        n.item.name = path.section(u'/', -1);
        n.item.path = path;
        n.item.size = size;
        n.item.fileCount = 1;
        n.item.modified = Date::fromReference(700000000);
        return n;
    }
    static BrowseNode folderNode(const QString& path, std::vector<BrowseNode> children) {
        BrowseNode n;
        n.item.name = path.section(u'/', -1);
        n.item.path = path;
        n.item.isFolder = true;
        for (const BrowseNode& c : children) {
            n.item.size += c.item.size;
            n.item.fileCount += c.item.fileCount;
        }
        n.children = std::move(children);
        return n;
    }
    // Work: "Clients/" (with "Ann & Bo/" holding a clip), "Empty/", "notes.txt" of 0 bytes.
    static std::vector<BrowseNode> workTree() {
        return {folderNode("Clients", {folderNode("Clients/Ann & Bo", {fileNode("Clients/Ann & Bo/A001.MOV", 4096)})}),
                folderNode("Empty", {}), fileNode("notes.txt", 0)};
    }
    // The main window's view at the smallest window's size, showing the drive's page.
    static void showPage(AppModel& m, MainView& view, const QString& drive) {
        view.resize(900, 540);
        view.show();
        m.setSelection(drive);
        QCoreApplication::processEvents();
    }
    // The drive's page shown as above in a window the keys go to; false when it never became active.
    static bool showPageForKeys(AppModel& m, MainView& view, const QString& drive) {
        showPage(m, view, drive);
        view.activateWindow();
        return QTest::qWaitForWindowActive(&view);
    }
    // The drive's page shown for keys as above; none when the window never became active.
    static DrivePage* drivePageForKeys(AppModel& m, MainView& view, const QString& drive) {
        return showPageForKeys(m, view, drive) ? qobject_cast<DrivePage*>(view.page()) : nullptr;
    }
    // A browser shown at the size the tests click in.
    static void showBrowser(DriveBrowser& browser) {
        browser.resize(900, 400);
        browser.show();
    }
    static QString text(QWidget* in, const char* name) {
        auto* l = in->findChild<QLabel*>(name);
        return l ? l->text() : QStringLiteral("<none>");
    }
    static QStringList cells(QTreeView* t, int row, const QModelIndex& parent = {}) {
        QStringList out;
        for (int c = 0; c < t->model()->columnCount(); ++c)
            out << t->model()->index(row, c, parent).data().toString();
        return out;
    }
    static QPoint rowCentre(QTreeView* t, const QModelIndex& at) { return t->visualRect(at).center(); }
    // A double-click as the user makes it: a click, then the second press.
    static void doubleClick(QTreeView* t, const QModelIndex& at) {
        ::doubleClick(t->viewport(), Qt::LeftButton, {}, rowCentre(t, at));
    }
};
