#pragma once
// The card file table's fixture: a small card check (Cam A's photos, an
// unknown camera's clip, Cam B's sidecar, a file without extension) and a real
// model on a real catalog with the cards C1 and C2 and the working drive W1,
// with the clicks the tests give the table.
#include "Application.h"
#include "CardFixture.h"

#include "VeskarCore/Status/CardStatus.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarUI/CardPage/CardFileTable.h"
#include "VeskarUI/CardPage/CardRows.h"
#include "VeskarUI/CardPage/CardView.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/TableTuner.h"
#include "VeskarUI/MainWindow/MainView.h"

#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

// The pieces of a check the small check is made of.
namespace CardFileTableCheck {

inline Date at(int day, int hour, int minute) {
    return Date::fromQDateTime(QDateTime(QDate(2024, 5, day), QTime(hour, minute)));
}

inline Check1Result::File file(const QString& path, const QString& camera, const QString& day, MediaKind kind,
                               Status status, int64_t size, Date capture, QStringList matches = {},
                               std::optional<QString> note = std::nullopt) {
    Check1Result::File f;
    f.path = path;
    f.camera = camera;
    f.day = day;
    f.kind = kind;
    f.status = status;
    f.size = size;
    f.capture = capture;
    f.matches = std::move(matches);
    f.note = std::move(note);
    return f;
}

inline Check1Result::Group group(const QString& camera, const QString& day, MediaKind kind, Status status,
                                 QStringList files, int64_t red, std::optional<QString> suggest = std::nullopt) {
    Check1Result::Group g;
    g.camera = camera;
    g.day = day;
    g.kind = kind;
    g.status = status;
    g.total = files.size();
    g.red = red;
    g.files = std::move(files);
    g.suggest = std::move(suggest);
    return g;
}

}  // namespace CardFileTableCheck

inline const QString tableLaunch = "Clients/Acme/2024-05-03 Launch";

// A card checked against "FAKE Work": Cam A's photos (a raw file with its JPEG
// twin, both red, and a green JPEG), an unknown camera's red clip with a note,
// Cam B's green sidecar and an unknown camera's green file without extension.
inline Check1Result smallCheck() {
    using namespace CardFileTableCheck;
    Check1Result r;
    r.card = "FAKE Card";
    r.cardUUID = "C1";
    r.target = "FAKE Work";
    r.targetUUID = "W1";
    r.files = {
        file("DCIM/100/IMG_0001.CR3", "Cam A", "2024-05-03", MediaKind::photo, Status::red, 2000000, at(3, 14, 5)),
        file("DCIM/100/IMG_0001.JPG", "Cam A", "2024-05-03", MediaKind::photo, Status::red, 500000, at(3, 14, 5)),
        file("DCIM/100/IMG_0002.jpg", "Cam A", "2024-05-03", MediaKind::photo, Status::green, 500000, at(3, 14, 6),
             {tableLaunch + "/Photos/IMG_0002.jpg"}),
        file("PRIVATE/A001.MOV", "Unknown camera", "2024-05-03", MediaKind::video, Status::red, 3000000, at(3, 9, 0),
             {}, QString("Same name on FAKE Work, but a different file")),
        file("CLIPS/C0001.XML", "Cam B", "2024-05-03", MediaKind::sidecar, Status::green, 1000, at(3, 10, 0),
             {tableLaunch + "/Video/C0001.XML"}),
        file("MISC/README", "Unknown camera", "2024-05-04", MediaKind::other, Status::green, 1000, at(4, 8, 0),
             {"Other/README"}),
    };
    r.groups = {
        group("Cam A", "2024-05-03", MediaKind::photo, Status::red,
              {"DCIM/100/IMG_0001.CR3", "DCIM/100/IMG_0001.JPG", "DCIM/100/IMG_0002.jpg"}, 2, tableLaunch + "/Photos"),
        group("Unknown camera", "2024-05-03", MediaKind::video, Status::red, {"PRIVATE/A001.MOV"}, 1),
        group("Cam B", "2024-05-03", MediaKind::sidecar, Status::green, {"CLIPS/C0001.XML"}, 0),
        group("Unknown camera", "2024-05-04", MediaKind::other, Status::green, {"MISC/README"}, 0),
    };
    return r;
}

class CardFileTableTest : public Cards {
protected:
    void SetUp() override {
        ensureApplication();
        TableTuner::forgetDraggedWidths();
    }
    void TearDown() override {
        TableTuner::forgetDraggedWidths();
        Cards::TearDown();
    }

    AppModel& startWithCard() {
        {
            Catalog c(space.catalogPath());
            catalogueDrive(c, "C1", "FAKE Card", DriveRole::card, Date::fromReference(700000000));
            catalogueDrive(c, "C2", "FAKE Card 2", DriveRole::card, Date::fromReference(700000000));
            catalogueDrive(c, "W1", "FAKE Work", DriveRole::working, Date::fromReference(700000000));
        }
        AppModel& m = start();
        EXPECT_TRUE(finished(m.idle()));
        return m;
    }
    void check(const QString& card, const Check1Result& result) {
        ASSERT_TRUE(finished(model().openCard(card).previewCheck(result)));
    }
    DriveRecord record(const QString& id) {
        const std::optional<DriveRecord> d = model().drive(id);
        if (!d) {
            std::string names;
            for (const DriveRecord& r : model().driveList().all()) names += r.uuid.toStdString() + "=" + r.name.toStdString() + " ";
            ADD_FAILURE() << "no drive " << id.toStdString() << " among " << names;
        }
        return d.value_or(DriveRecord{});
    }

    static void show(CardFileTable& table) {
        table.resize(900, 400);
        table.show();
        QCoreApplication::processEvents();
    }
    // The disclosure arrow of a group row, as the user clicks it.
    static void clickArrow(QTreeView* t, const QModelIndex& at) {
        const QRect r = t->visualRect(at);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, QPoint(r.left() - t->indentation() / 2, r.center().y()));
    }
    static void clickRow(QTreeView* t, const QModelIndex& at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(t->viewport(), button, {}, t->visualRect(at).center());
    }
    static QModelIndex indexOf(CardFileTable& table, const QString& id) { return table.rows()->indexOf(id); }
};
