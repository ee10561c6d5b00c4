/*
 * Sets up the model behind the main-window pictures. The drives go into a fresh catalog first,
 * then the model is made over the same space, told which drives are mounted, and the pages are
 * installed.
 */
#include "MainScene.h"
#include "ShotModel.h"

#include "VeskarUI/CardPage/CardView.h"
#include "VeskarUI/ChecksOff/AsleepView.h"
#include "VeskarUI/DrivePages/DrivePages.h"

const std::vector<MainScene::Drive>& MainScene::everyKind() {
    static const std::vector<Drive> drives{
        {"C1", "A001 Sony", DriveRole::card, true},
        {"W1", "Studio SSD", DriveRole::working, true},
        {"W2", "Archive 2023", DriveRole::working, false},
        {"B1", "Backup One", DriveRole::backup, true, 1200},
        {"B2", "Backup Shelf", DriveRole::backup, false},
        {"C2", "B002 Canon", DriveRole::card, false},
        {"C3", "Old Card", DriveRole::card, false},
        {"I1", "Time Machine", DriveRole::ignore, true},
    };
    return drives;
}

MainScene::MainScene(const std::vector<Drive>& drives) {
    {
        // The inner scope closes this catalog before the model is made.
        Catalog c(space.catalogPath());
        int n = 0;
        for (const Drive& d : drives) {
            // Dates rise by one per drive (1000, 1001, ...), so no two drives share one.
            DriveRecord r = catalogueDrive(c, d.id, d.name, d.role, Date::fromReference(1000 + n++));
            if (d.files) {
                r.filesTotal = d.files;
                r.capacity = 2'000'000'000'000;
                c.upsertDrive(r);
            }
        }
    }
    model = shotModel(space, record);
    for (const Drive& d : drives) {
        if (d.plugged) StandInDrives::mounts(*model)[d.id] = "/media/" + d.name;
    }
    model->standInChanged(AppModel::Field::mounts);
    DrivePages::install(*model);
    CardPage::install(*model);
    AsleepView::install();
}
