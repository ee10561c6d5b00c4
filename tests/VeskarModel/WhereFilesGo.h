#pragma once
// Where a card's files go, the fixture: a real working drive with the simple
// layout saved and one project on it, known to a real catalog with the card
// C1, and the checks the tests hand the model.
#include "Harness.h"

#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarCore/Checks/DestinationKeys.h"
#include "VeskarCore/Copy/Plans.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarModel/Messages.h"
#include "VeskarModel/Popover.h"

#include <QDir>
#include <QFile>

class WhereFilesGo : public ModelFixture {
protected:
    static inline const QString whereLaunch = QStringLiteral("Clients/Acme/2024-05-02 Launch");

    static Check1Result::Group whereGroup(const QString& camera, const QString& day, QStringList files, Status status,
                                          std::optional<QString> suggest, int64_t red = 1) {
        Check1Result::Group g;
        g.camera = camera;
        g.day = day;
        g.kind = MediaKind::video;
        g.status = status;
        g.red = status == Status::red ? red : 0;
        g.total = red;
        g.suggest = std::move(suggest);
        if (g.suggest) g.suggestWhy = QStringLiteral("where its files are");
        g.files = std::move(files);
        return g;
    }

    static DriveRecord driveRow(const QString& id, DriveRole role) { return CatalogRows::drive(id, "FAKE " + id, role); }

    // A working drive with the simple layout saved and one project on it, known
    // to the catalog with card C1; the model started and quiet.
    AppModel& startWithWorkingDrive() {
        work = std::make_unique<MountedVolume>(space.volumeRoot(), "FAKE-WORK");
        if (!work->volume->ok()) return start();
        EXPECT_TRUE(QDir().mkpath(root() + "/" + whereLaunch + "/Video/A7"));
        {
            Catalog c(space.catalogPath());
            working = catalogueVolume(c, root(), DriveRole::working);
            FolderTemplate::presets().front().template_.save(working.uuid, c);
            catalogueDrive(c, "C1", "FAKE A001", DriveRole::card);
        }
        AppModel& m = start();
        EXPECT_TRUE(finished(m.idle()));
        EXPECT_TRUE(finished(m.gettingToKnow().done()));
        return m;
    }
    QString root() const { return work->mountPoint(); }
    Check1Result checkOf(std::vector<Check1Result::Group> groups) const {
        Check1Result r;
        r.card = "FAKE A001";
        r.cardUUID = "C1";
        r.target = working.name;
        r.targetUUID = working.uuid;
        r.targetPluggedIn = true;
        r.groups = std::move(groups);
        return r;
    }

    std::unique_ptr<MountedVolume> work;
    DriveRecord working;
};
