#pragma once
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarModel/Drives/DriveTree.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class DriveServices;
class KnownDrives;
class QTimer;

// The folder trees of catalogued drives for the drive browser: built off the
// GUI thread, kept with each drive (KnownDrive::tree and treeUpkeep, plugged
// in or not), and rebuilt when the catalog's watch tells of changes to the
// listing. A drive being catalogued is rebuilt at most every 3 seconds or once
// its changes stood still for a pass; changes on other drives refresh a tree's
// alsoOn notes at most once a minute. The passes run every 500 ms only while a
// wanted tree has changes it does not show. The model owns one (trees()) and
// hands it the catalog's changes; it reaches the rest only through
// DriveServices (the catalog, the pool, the clock), and says with `changed`
// which drive's tree was built or handed over.
class DriveTrees final : public QObject {
    Q_OBJECT

public:
    using Key = DriveTreeKey;

    DriveTrees(DriveServices& services, KnownDrives& known, QObject* parent = nullptr);
    ~DriveTrees() override;
    DriveTrees(const DriveTrees&) = delete;
    DriveTrees& operator=(const DriveTrees&) = delete;

    // A browser shows the drive (alsoOn: with notes of where its files are on
    // other drives): its tree is built unless the one kept is current, and
    // kept up to date while it is wanted.
    void want(const QString& drive, bool alsoOn);
    // The browser went: its tree is kept but no longer brought up to date.
    void unwant(const QString& drive);
    // Whether a browser wants the drive's tree, and with alsoOn notes (none: not wanted).
    std::optional<bool> wanted(const QString& drive) const;
    // A build of the drive's tree runs.
    bool building(const QString& drive) const;
    // The catalog's watch told of changes on the drive (on the GUI thread).
    void catalogChanged(const QString& drive, CatalogChanges what);

    // A tree handed over whole, not built here (previews and tests that show a
    // tree no catalog holds); none: the kept tree goes. Later changes are
    // measured from now.
    void handOver(const QString& drive, std::optional<DriveTree> tree);
    // One pass of the watch now, as its timer runs it; whether the timer runs;
    // and stopping it until the next change wakes it (tests that run each pass).
    void pass();
    bool passing() const;
    void rest();

    // The nodes at every depth.
    static int64_t nodeCount(const std::vector<BrowseNode>& nodes);

signals:
    // The drive's tree was built again or handed over.
    void changed(const QString& drive);

private:
    void build(const QString& drive);
    Key seen(const QString& drive, bool alsoOn) const;
    bool behind() const;
    void wake();

    DriveServices& services_;
    KnownDrives& known_;
    int64_t changesSeen_ = 0;  // reports of any file, folder or fingerprint change
    QTimer* watch_ = nullptr;
};
