// The whole way through the shell on real volumes: a working drive, a card
// with media plugged in, its one notification clicked, a copy started, the
// user quitting and stopping it.
#include "ShellFixture.h"

#include "Support/FakeNotifications.h"
#include "VeskarCore/Checks/DestinationKeys.h"

#include <QAbstractButton>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMessageBox>
#include <QRandomGenerator>

namespace {

QByteArray bytes(int size, quint32 seed) {
    QByteArray out(size, Qt::Uninitialized);
    QRandomGenerator gen(seed);
    for (int i = 0; i < size; ++i) out[i] = char(gen.generate() & 0xff);
    return out;
}

QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList filesUnder(const QString& top) {
    QStringList out;
    QDirIterator it(top, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) out << it.next().mid(top.size() + 1);
    return out;
}

class EndToEnd : public Shell {
protected:
    void TearDown() override {
        Shell::TearDown();
    }
};

}  // namespace

TEST_F(EndToEnd, CardNotificationClickCopyAndQuit) {
    FakeNotifications server(false);
    ASSERT_TRUE(server.start());
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, 160);
    REQUIRE_VOLUME(work);
    const WorkingDrive drive = catalogueWorkingDrive(work.mountPoint());
    const QString workId = drive.id;
    const QString dest = drive.videoFolder;
    introDone(true);
    popUpGrace = 0.05;
    AppDelegate::Options o = options();
    VolumeEvents* events = o.model.events.get();
    AppDelegate& d = launch(std::move(o));
    AppModel& m = d.model();
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_TRUE(finished(m.gettingToKnow().done(), 30000));
    d.mainWindow()->close();

    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    REQUIRE_VOLUME(card);
    for (int i = 1; i <= 3; ++i) {
        const QString path = card.mountPoint() + QStringLiteral("/DCIM/100TEST/CLIP%1.MOV").arg(i);
        QDir().mkpath(path.section(u'/', 0, -2));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes(2000000, quint32(i)));
    }
    const QString cardId = card.uuid;
    emit events->mounted(card.mountPoint());
    ASSERT_TRUE(runUntil([&] { return !server.shown().empty(); }, 30000));
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_EQ(server.shown().size(), 1u);

    // The click selects the card and brings the main window back.
    m.setSelection(std::nullopt);
    server.click(server.shown()[0].id);
    ASSERT_TRUE(runUntil([&] { return d.mainWindow()->isVisible(); }));
    EXPECT_EQ(m.selection(), std::optional<QString>(cardId));

    for (const Check1Result::Group& g : m.cards().values(&CardSession::check1).at(cardId).groups)
        m.catalog().setSetting(DestinationKeys::destinationKey(DestinationKeys::destination, cardId, workId, g), dest);
    m.openCard(cardId).recheck();
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_TRUE(m.cards().values(&CardSession::copyPlan).contains(cardId));

    copyPace = 0.05;
    m.card(cardId)->copy(false);
    ASSERT_TRUE(runUntil([&] { return m.cards().values(&CardSession::copying).contains(cardId) && m.cards().values(&CardSession::copying).at(cardId).file >= 1; }, 30000));
    d.action("quit")->trigger();
    ASSERT_NE(d.quitAlert(), nullptr);
    EXPECT_EQ(quits, 0);
    for (QAbstractButton* b : d.quitAlert()->buttons())
        if (b->text() == AppDelegate::stopAndQuit) b->click();
    ASSERT_TRUE(runUntil([&] { return quits == 1; }, 30000));
    EXPECT_FALSE(m.copyRunning());
    EXPECT_EQ(endedNow, 0);

    // Only checked copies carry their final names; nothing hidden is left.
    const QStringList there = filesUnder(work.mountPoint() + u'/' + dest);
    EXPECT_LT(there.size(), 3);
    for (const QString& name : there) {
        EXPECT_FALSE(name.startsWith(u'.')) << name.toStdString();
        EXPECT_EQ(read(work.mountPoint() + u'/' + dest + u'/' + name),
                  read(card.mountPoint() + "/DCIM/100TEST/" + name));
    }
    delegate.reset();
    server.stop();
}
