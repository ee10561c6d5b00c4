// The whole way through the shell on real volumes: a working drive, a card
// with media plugged in, its one notification clicked, a copy started, the
// user quitting and stopping it.
#include "ShellFixture.h"
#include "CopyGate.h"

#include "Support/FakeNotifications.h"
#include "VeskarCore/Checks/DestinationKeys.h"

#include <QAbstractButton>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMessageBox>
#include <QFileInfo>
#include <QRandomGenerator>
#include <map>
#include <memory>
#include <vector>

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

void write(const QString& path, const QByteArray& data) {
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(data), data.size());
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

    // The program launched, its intro done, beside the working drive on
    // `work` (catalogued first), and settled; the mount notices it listens to.
    struct Launched {
        WorkingDrive drive;
        VolumeEvents* events = nullptr;
    };
    Launched launchBeside(const MountedVolume& work) {
        Launched out;
        out.drive = catalogueWorkingDrive(work.mountPoint());
        introDone(true);
        popUpGrace = 0.05;
        AppDelegate::Options o = options();
        out.events = o.model.events.get();
        AppModel& m = launch(std::move(o)).model();
        EXPECT_TRUE(finished(m.idle(), 30000));
        EXPECT_TRUE(finished(m.gettingToKnow().done(), 30000));
        return out;
    }
};

}  // namespace

TEST_F(EndToEnd, CardNotificationClickCopyAndQuit) {
    FakeNotifications server(false);
    ASSERT_TRUE(server.start());
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, 160);
    REQUIRE_VOLUME(work);
    const auto [drive, events] = launchBeside(work);
    const QString workId = drive.id;
    const QString dest = drive.videoFolder;
    AppDelegate& d = *delegate;
    AppModel& m = d.model();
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

// Three cards plugged in together beside a working drive: each gets one
// notification of its own, named after it and saying what is left to copy,
// none replacing another's; the one pulled out takes its own notification
// away and leaves the others'.
TEST_F(EndToEnd, ThreeCardsPluggedInTogetherEachGetTheirOwnNotification) {
    FakeNotifications server(false);
    ASSERT_TRUE(server.start());
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, 32);
    REQUIRE_VOLUME(work);
    VolumeEvents* events = launchBeside(work).events;
    AppModel& m = delegate->model();

    struct Plugged {
        std::unique_ptr<MountedVolume> volume;
        int clips;
    };
    std::vector<Plugged> cards;
    for (const auto& [name, clips] : std::vector<std::pair<QString, int>>{{"FAKE-CARD-A", 1}, {"FAKE-CARD-B", 2}, {"FAKE-CARD-C", 3}}) {
        cards.push_back({std::make_unique<MountedVolume>(space.volumeRoot(), name), clips});
        REQUIRE_VOLUME(*cards.back().volume);
        for (int i = 1; i <= clips; ++i)
            write(cards.back().volume->mountPoint() + QStringLiteral("/DCIM/100TEST/CLIP%1.MOV").arg(i),
                  bytes(200000, qHash(name) + quint32(i)));
    }
    for (const Plugged& card : cards) emit events->mounted(card.volume->mountPoint());
    ASSERT_TRUE(runUntil([&] { return server.shown().size() >= 3; }, 60000));
    ASSERT_TRUE(finished(m.idle(), 60000));
    ASSERT_TRUE(drainGuiQueue());

    const std::vector<FakeNotifications::Shown> shown = server.shown();
    ASSERT_EQ(shown.size(), 3u);
    std::map<QString, FakeNotifications::Shown> byCard;
    for (const FakeNotifications::Shown& s : shown) {
        EXPECT_EQ(s.replaces, 0u) << s.summary.toStdString();
        byCard.emplace(s.hints.value("x-veskar-card").toString(), s);
    }
    ASSERT_EQ(byCard.size(), 3u) << "a card was told twice, or two cards under one";
    const QStringList bodies{"1 file isn't on FAKE-WORK yet. Don't format.", "2 files aren't on FAKE-WORK yet. Don't format.",
                             "3 files aren't on FAKE-WORK yet. Don't format."};
    for (size_t i = 0; i < cards.size(); ++i) {
        const auto it = byCard.find(cards[i].volume->uuid);
        ASSERT_NE(it, byCard.end()) << cards[i].volume->uuid.toStdString();
        EXPECT_EQ(it->second.summary, QFileInfo(cards[i].volume->mountPoint()).fileName());
        EXPECT_EQ(it->second.body, bodies[qsizetype(i)]);
    }
    EXPECT_TRUE(server.closed().empty());

    // Card B pulled out: its notification goes, A's and C's stay.
    const QString pointB = cards[1].volume->mountPoint();
    ASSERT_TRUE(cards[1].volume->volume->unmount());
    emit events->unmounted(pointB);
    ASSERT_TRUE(runUntil([&] { return !server.closed().empty(); }, 30000));
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_TRUE(drainGuiQueue());
    EXPECT_EQ(server.closed(), std::vector<uint>{byCard.at(cards[1].volume->uuid).id});
    EXPECT_EQ(server.shown().size(), 3u);
    delegate.reset();
    server.stop();
}

// Stopped by a quit in the middle of its copy, the card is not safe at the
// next start: the files the copy had not finished are still to copy, and the
// ones it had finished count once they are checked.
TEST_F(EndToEnd, ACopyStoppedByAQuitLeavesTheCardToCopyAtTheNextStart) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, 160);
    REQUIRE_VOLUME(work);
    const auto [drive, events] = launchBeside(work);
    AppModel* m = &delegate->model();

    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    REQUIRE_VOLUME(card);
    constexpr int clips = 4;
    for (int i = 1; i <= clips; ++i)
        write(card.mountPoint() + QStringLiteral("/DCIM/100TEST/CLIP%1.MOV").arg(i), bytes(2000000, quint32(i)));
    emit events->mounted(card.mountPoint());
    ASSERT_TRUE(runUntil([&] { return m->cards().values(&CardSession::check1).contains(card.uuid); }, 30000));
    ASSERT_TRUE(finished(m->idle(), 30000));
    for (const Check1Result::Group& g : m->cards().values(&CardSession::check1).at(card.uuid).groups)
        m->catalog().setSetting(DestinationKeys::destinationKey(DestinationKeys::destination, card.uuid, drive.id, g),
                                drive.videoFolder);
    m->openCard(card.uuid).recheck();
    ASSERT_TRUE(finished(m->idle(), 30000));
    ASSERT_TRUE(m->cards().values(&CardSession::copyPlan).contains(card.uuid));

    // The copy waits at its third file, however quickly the machine copies,
    // until the quit has stopped it.
    CopyGate gate;
    copyHold = gate.at(3);
    m->card(card.uuid)->copy(false);
    ASSERT_TRUE(runUntil([&] { return gate.reached(); }, 30000));
    delegate->action("quit")->trigger();
    ASSERT_NE(delegate->quitAlert(), nullptr);
    for (QAbstractButton* b : delegate->quitAlert()->buttons())
        if (b->text() == AppDelegate::stopAndQuit) b->click();
    gate.letGo();
    ASSERT_TRUE(runUntil([&] { return quits == 1; }, 30000));
    const QStringList copied = filesUnder(work.mountPoint() + u'/' + drive.videoFolder);
    ASSERT_LT(copied.size(), clips);
    delegate.reset();

    // The next start, both volumes still there.
    copyHold = {};
    launch(options());
    m = &delegate->model();
    ASSERT_TRUE(runUntil([&] {
        const Check1Result* check = m->cards().value(card.uuid, &CardSession::check1);
        return check && check->checked() && check->checkingCount() == 0;
    }, 60000));
    ASSERT_TRUE(finished(m->idle(), 60000));
    const Check1Result& check = m->cards().values(&CardSession::check1).at(card.uuid);
    EXPECT_NE(askCard(m->card(card.uuid), &CardSession::verdict), CardVerdict::safe);
    EXPECT_EQ(check.redCount(), clips - int(copied.size())) << copied.join(", ").toStdString();
}
