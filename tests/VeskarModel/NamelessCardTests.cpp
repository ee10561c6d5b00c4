#include "CardFaults.h"

#include "VeskarCore/Status/CardStatus.h"
#include "VeskarModel/Messages.h"

#include <algorithm>

// A card and a working drive catalogued without a name of their own (volumes
// without a label), on real volumes: what the model says of them names each
// by the folder it is mounted at, never by an empty text.

namespace {

class NamelessCard : public CardFaults {
protected:
    // The card of three clips beside the working drive, both catalogued
    // without a name; the model started, the card checked and its copy planned.
    Setup readyNameless(MountedVolume& card, MountedVolume& work) {
        const Setup s = catalogueCardBeside(card, work, clipSize);
        AppModel& m = start();
        EXPECT_TRUE(finished(m.idle(), 30000));
        for (const QString& id : {s.card, s.work}) {
            DriveRecord d = m.catalog().drive(id).value();
            d.name.clear();
            m.catalog().upsertDrive(d);
        }
        EXPECT_TRUE(finished(m.refreshOffThread()));
        rememberFolder(m, s.card, s.work, s.dest);
        m.openCard(s.card).recheck();
        EXPECT_TRUE(finished(m.idle(), 30000));
        EXPECT_TRUE(m.cards().values(&CardSession::copyPlan).contains(s.card));
        return s;
    }
};

// The check names the card by its folder, the copy's busy line the working
// drive by its folder, and the card is told safe by its folder.
TEST_F(NamelessCard, TheCheckAndTheCopyNameThemByTheirFolders) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const Setup s = readyNameless(card, work);
    ASSERT_EQ(m().drive(s.card).value().name, QString()) << "the card was given a name";
    ASSERT_EQ(m().drive(s.work).value().name, QString()) << "the working drive was given a name";
    const Check1Result& checked = m().cards().values(&CardSession::check1).at(s.card);
    EXPECT_EQ(checked.card, "FAKE-CARD");
    EXPECT_EQ(checked.cardOpens(), "FAKE-CARD");
    EXPECT_EQ(checked.target, "FAKE-WORK");

    const std::vector<std::optional<QString>> lines = busyLinesOfCopy(s.card);
    ASSERT_FALSE(HasFailure());
    EXPECT_NE(std::find(lines.begin(), lines.end(), std::optional<QString>("Adding the copied files to FAKE-WORK\u2026")),
              lines.end())
        << "the copy's line never named the drive";
    ASSERT_EQ(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe);
    const Check1Result& copied = m().cards().values(&CardSession::check1).at(s.card);
    const Summary::Notification safe = Summary::cardNotification(CardVerdict::safe, copied);
    EXPECT_EQ(safe.title, "FAKE-CARD");
    EXPECT_EQ(safe.body, "FAKE-CARD is all on FAKE-WORK \u00B7 Safe to format");
}

// The folder question and its refusals name the card and the working drive
// by their folders too, and so does opening a folder of a drive not plugged in.
TEST_F(NamelessCard, TheFolderQuestionNamesThemByTheirFolders) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const Setup s = readyNameless(card, work);
    QStringList asked;
    std::optional<QString> answer;
    m().hooks().folderPicking.chooseFolder = [&](const QString&, const QString&, const QString& message) {
        asked << message;
        return answer;
    };
    const FolderTemplate layout = FolderTemplate::forDrive(s.work, m().catalog());
    const struct {
        std::optional<QString> answer;
        QString message;
    } cases[] = {
        {work.mountPoint(), "Pick a folder on FAKE-WORK."},
        {work.mountPoint() + "/Clients", Summary::notAProject("Clients", "FAKE-WORK", layout)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        asked.clear();
        answer = c.answer;
        m().messages().dismiss();
        m().card(s.card)->chooseFolder(false);
        ASSERT_TRUE(finished(m().idle()));
        EXPECT_EQ(asked, QStringList{"Where should FAKE-CARD's 0 files go on FAKE-WORK?"});
        EXPECT_EQ(m().messages().sentence(), c.message);
    }

    DriveRecord gone = m().drive(s.work).value();
    gone.uuid = "GONE";
    gone.lastMount = "/media/u/FAKE-GONE";
    m().messages().dismiss();
    m().sideBySide().openNearestFolder("Clients", gone);
    EXPECT_EQ(m().messages().sentence(), "Plug in FAKE-GONE to open it.");
}

// An eject refused because a file of the drive is open names the drive by its
// folder as well, never "Couldn't eject : ...".
TEST_F(NamelessCard, ARefusedEjectNamesTheDriveByItsFolder) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const Setup s = readyNameless(card, work);
    QFile busy(work.mountPoint() + "/open.MOV");
    ASSERT_TRUE(busy.open(QIODevice::WriteOnly));
    ASSERT_TRUE(m().plugged(s.work));
    m().messages().dismiss();
    ASSERT_TRUE(finished(m().plugged(s.work)->eject(), 20000));
    EXPECT_EQ(m().messages().sentence(), "Couldn't eject FAKE-WORK: Device or resource busy");
    EXPECT_TRUE(mountedAt(m(), s.work)) << "the drive stays";
}

}  // namespace
