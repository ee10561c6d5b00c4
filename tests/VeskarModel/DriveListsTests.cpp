#include "Harness.h"

#include "VeskarModel/CardSummary.h"
#include "VeskarModel/Drives/CardReason.h"
#include "VeskarModel/Drives/RoleKeeping.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

class DriveLists : public ModelFixture {
protected:
    // Puts the drives in the model as a refresh would, plugging in those marked.
    void give(AppModel& m, const std::vector<std::tuple<QString, QString, DriveRole, bool, double>>& list) {
        std::vector<DriveRecord> drives;
        AppModel::ByDrive<QString> mounts;
        for (const auto& [id, name, role, plugged, seen] : list) {
            DriveRecord d;
            d.uuid = id;
            d.name = name;
            d.role = role;
            d.lastSeen = Date::fromReference(seen);
            drives.push_back(d);
            if (plugged) mounts[id] = "/media/" + name;
        }
        StandInDrives::records(m) = std::move(drives);
        StandInDrives::mounts(m) = std::move(mounts);
    }
};

QStringList ids(const std::vector<DriveRecord>& list) {
    QStringList out;
    for (const DriveRecord& d : list) out << d.uuid;
    return out;
}

constexpr bool in = true, out = false;

// Each list keeps its drives and its order: plain text order for working drives
// (capitals first), the file manager's order for backups (numbers by value),
// newest first for recent cards, and catalog order among equal names.
TEST_F(DriveLists, OrdersAndFilters) {
    AppModel& m = start();
    give(m, {
                {"W1", "drive a", DriveRole::working, in, 0},
                {"W2", "Drive B", DriveRole::working, in, 0},
                {"W3", "Same", DriveRole::working, out, 0},
                {"W4", "Same", DriveRole::working, out, 0},
                {"W5", "Alpha", DriveRole::working, out, 0},
                {"B1", "Backup 10", DriveRole::backup, in, 0},
                {"B2", "Backup 2", DriveRole::backup, out, 0},
                {"B3", "backup 3", DriveRole::backup, out, 0},
                {"C1", "Card 10h", DriveRole::card, out, 36000},
                {"C2", "Card 12h", DriveRole::card, out, 43200},
                {"C3", "Card 11h", DriveRole::card, out, 39600},
                {"C4", "Card in", DriveRole::card, in, 0},
                {"I1", "Ignored", DriveRole::ignore, in, 0},
                {"U1", "New", DriveRole::unassigned, in, 0},
            });

    const struct {
        const char* list;
        std::vector<DriveRecord> got;
        QStringList want;
    } cases[] = {
        {"workingDrives", m.driveList().workingDrives(), {"W1", "W2", "W3", "W4", "W5"}},
        {"connectedWorking", m.driveList().connectedWorking(), {"W2", "W1"}},
        {"unpluggedWorking", m.driveList().unpluggedWorking(), {"W5", "W3", "W4"}},
        {"backups", m.driveList().backups(), {"B2", "B3", "B1"}},
        {"connectedCards", m.driveList().connectedCards(), {"C4"}},
        {"pluggedIn", m.driveList().pluggedIn(), {"W1", "W2", "C4"}},
        {"recentCards", m.driveList().recentCards(), {"C2", "C3"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ids(c.got), c.want) << c.list;
    EXPECT_TRUE(m.driveList().hasBackupDrives());
    EXPECT_EQ(m.driveList().backupMounts(), (AppModel::ByDrive<QString>{{"B1", "/media/Backup 10"}}));
    EXPECT_EQ(m.drive(QString("B3"))->name, "backup 3");
    EXPECT_FALSE(m.drive(QString("nope")));
    EXPECT_FALSE(m.drive(std::nullopt));

    // Two unplugged cards are both recent; three or more keep the newest two.
    give(m, {{"C1", "One", DriveRole::card, out, 5}});
    EXPECT_EQ(ids(m.driveList().recentCards()), QStringList{"C1"});
    give(m, {{"C1", "One", DriveRole::card, out, 5}, {"C2", "Two", DriveRole::card, out, 9}});
    EXPECT_EQ(ids(m.driveList().recentCards()), (QStringList{"C2", "C1"}));
    give(m, {{"B1", "Backup", DriveRole::backup, out, 0}});
    EXPECT_TRUE(m.driveList().hasBackupDrives());
    give(m, {{"W1", "Work", DriveRole::working, in, 0}});
    EXPECT_FALSE(m.driveList().hasBackupDrives());
}

// Drives without a name of their own sort by the names they show, their
// folder else their words, each list in its own order: never first for an
// empty name. A card row carries its name where it opens a label too.
TEST_F(DriveLists, NamelessDrivesSortByTheNameTheyShow) {
    AppModel& m = start();
    give(m, {
                {"W1", "", DriveRole::working, in, 0},
                {"W2", "Beta", DriveRole::working, in, 0},
                {"W3", "", DriveRole::working, out, 0},
                {"W4", "Beta", DriveRole::working, out, 0},
                {"B1", "", DriveRole::backup, out, 0},
                {"B2", "Backup 2", DriveRole::backup, out, 0},
                {"B3", "", DriveRole::backup, out, 0},
                {"C1", "", DriveRole::card, in, 0},
                {"C2", "", DriveRole::card, in, 0},
                {"C3", "Beta", DriveRole::card, in, 0},
                {"I1", "", DriveRole::ignore, out, 0},
                {"I2", "Beta", DriveRole::ignore, out, 0},
            });
    const std::map<QString, QString> folders{
        {"W1", "zeta"}, {"W3", "Zeta"}, {"B1", "backup 10"}, {"C1", "Zeta"}, {"I1", "Zeta"}};
    for (DriveRecord& d : StandInDrives::records(m)) {
        if (const auto f = folders.find(d.uuid); f != folders.end()) d.lastMount = "/media/someone/" + f->second;
    }
    const struct {
        const char* list;
        std::vector<DriveRecord> got;
        QStringList want;
    } cases[] = {
        {"connectedWorking", m.driveList().connectedWorking(), {"W2", "W1"}},
        {"unpluggedWorking", m.driveList().unpluggedWorking(), {"W4", "W3"}},
        // The file manager's order: "Backup 2", "backup 10", "the backup drive".
        {"backups", m.driveList().backups(), {"B2", "B1", "B3"}},
        // By role, then plain order: capitals first.
        {"catalogued", m.roleKeeping().catalogued(), {"B2", "B1", "B3", "I2", "I1", "W2", "W4", "W3", "W1"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ids(c.got), c.want) << c.list;

    QStringList rows;
    for (const CardOnPage& card : m.summary().cardsOnPage(m.drive(QString("W2")).value()))
        rows << card.id + ": " + card.name + " / " + card.nameOpening;
    EXPECT_EQ(rows, (QStringList{"C3: Beta / Beta", "C1: Zeta / Zeta", "C2: the card / The card"}));
}

// A name answers one drive only when it picks one out: the plugged-in one among
// equals, or the only one with the name.
TEST_F(DriveLists, DrivesNamedPicksOnlyOne) {
    AppModel& m = start();
    const struct {
        const char* what;
        std::vector<std::tuple<QString, QString, DriveRole, bool, double>> drives;
        QString name;
        std::optional<QString> want;
    } cases[] = {
        {"one of two plugged in", {{"X", "A", DriveRole::card, out, 0}, {"Y", "A", DriveRole::working, in, 0}}, "A", "Y"},
        {"both plugged in", {{"X", "A", DriveRole::card, in, 0}, {"Y", "A", DriveRole::working, in, 0}}, "A", {}},
        {"neither plugged in", {{"X", "A", DriveRole::card, out, 0}, {"Y", "A", DriveRole::working, out, 0}}, "A", {}},
        {"the only one, unplugged", {{"X", "A", DriveRole::card, out, 0}, {"Y", "B", DriveRole::card, in, 0}}, "A", "X"},
        {"none with the name", {{"Y", "B", DriveRole::card, in, 0}}, "A", {}},
        {"composed and decomposed accents",
         {{"X", QString::fromUtf8("Cafe\xCC\x81"), DriveRole::card, out, 0}},
         QString::fromUtf8("Caf\xC3\xA9"),
         "X"},
    };
    for (const auto& c : cases) {
        give(m, c.drives);
        EXPECT_EQ(m.driveList().drivesNamed(c.name), c.want) << c.what;
    }
}

// Why a plugged-in volume looks like a card: a card reader's hardware first,
// then the camera folders at the top; its classification, once known, answers.
TEST_F(DriveLists, LooksLikeACardBecause) {
    AppModel& m = start();
    QTemporaryDir volume;
    ASSERT_TRUE(QDir().mkpath(volume.path() + "/DCIM/100CANON"));
    QTemporaryDir plain;
    StandInDrives::mounts(m) = {{"CAM", volume.path()}, {"PLAIN", plain.path()}, {"READER", plain.path()}};
    QTemporaryDir sd;
    StandInDrives::mounts(m)["SD"] = sd.path();
    // By value: the model looks at the volumes again after each refresh, off the
    // GUI thread, until the fixture ends it, after this test's folders are gone.
    facts->answerHardware([sdPath = sd.path()](const QString& mount) -> std::optional<VolumeHardware> {
        VolumeHardware h;
        if (mount == sdPath) h.deviceProtocol = QString("Secure Digital");
        return h;
    });
    // Volumes without a classification are looked at off the GUI thread.
    ASSERT_TRUE(finished(m.cardLooks().read()));
    EXPECT_EQ(pluggedSays(m, "SD", &DriveSession::looksLikeCardBecause), CardReason::inCardReader);
    EXPECT_EQ(pluggedSays(m, "CAM", &DriveSession::looksLikeCardBecause), CardReason::hasCameraFolders);
    EXPECT_EQ(pluggedSays(m, "PLAIN", &DriveSession::looksLikeCardBecause), std::nullopt);
    EXPECT_EQ(pluggedSays(m, "NOT-MOUNTED", &DriveSession::looksLikeCardBecause), std::nullopt);

    VolumeClassification reader;
    reader.inCardReader = true;
    VolumeClassification plainDrive;
    plainDrive.kind = VolumeKind::drive;
    StandInDrives::classifications(m) = {{"READER", reader}, {"CAM", plainDrive}};
    EXPECT_EQ(pluggedSays(m, "READER", &DriveSession::looksLikeCardBecause), CardReason::inCardReader);
    EXPECT_EQ(pluggedSays(m, "CAM", &DriveSession::looksLikeCardBecause), std::nullopt);
}

}  // namespace
