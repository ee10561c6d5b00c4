#include "Harness.h"

#include "VeskarModel/Messages.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <memory>

namespace {

class CardsComingAndGoing : public ModelFixture {
protected:
    // A card labelled `label` with one clip, mounted at `folder` in the space's volume root.
    std::unique_ptr<TestVolumes::Volume> card(const QString& label, const QString& folder) {
        TestVolumes::Volume::Options options;
        options.name = label;
        options.at = space.volumeRoot() + u'/' + folder;
        auto v = std::make_unique<TestVolumes::Volume>(TestVolumes::Volume::Type::ext4, options);
        if (!v->ok()) return v;
        QDir().mkpath(v->mountPoint() + "/DCIM/100TEST");
        QFile clip(v->mountPoint() + "/DCIM/100TEST/CLIP1.MOV");
        if (clip.open(QIODevice::WriteOnly)) clip.write(QByteArray(4096, 'c'));
        clip.close();
        return v;
    }
    static QStringList connected(const AppModel& m) {
        QStringList ids;
        for (const DriveRecord& d : m.driveList().connectedCards()) ids << d.uuid;
        return ids;
    }
    static bool checked(const AppModel& m, const QString& id) {
        const CardSession* s = m.card(id);
        return s && s->check1().has_value();
    }
};

}  // namespace

// Two cards of one label, plugged in before the start: each is its own card,
// listed once and checked; pulling one leaves the other as it was.
TEST_F(CardsComingAndGoing, TwoCardsOfOneLabelAreTwoCards) {
    auto a = card("FAKE-CARD", "FAKE-CARD");
    auto b = card("FAKE-CARD", "FAKE-CARD1");
    if (!a->ok()) GTEST_SKIP() << a->skipReason().toStdString();
    if (!b->ok()) GTEST_SKIP() << b->skipReason().toStdString();
    AppModel& m = start();
    ASSERT_TRUE(runUntil([&] { return connected(m).size() == 2; }));
    ASSERT_TRUE(finished(m.idle()));
    const QStringList ids = connected(m);
    ASSERT_NE(ids[0], ids[1]);
    for (const QString& id : ids) EXPECT_TRUE(checked(m, id)) << id.toStdString();
    const QString gone = *mountedAt(m, ids[0]) == b->mountPoint() ? ids[0] : ids[1];
    const QString stays = gone == ids[0] ? ids[1] : ids[0];

    const QString point = b->mountPoint();
    ASSERT_TRUE(b->unmount());
    emit events().unmounted(point);
    ASSERT_TRUE(runUntil([&] { return !m.plugged(gone); }));
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(connected(m), QStringList{stays});
    EXPECT_TRUE(checked(m, stays));
    ASSERT_TRUE(mountedAt(m, stays));
    EXPECT_EQ(*mountedAt(m, stays), a->mountPoint());
    EXPECT_FALSE(busyLine(m, stays));
}

// A card pulled and plugged in again at another mount point before the model
// heard it go, with a clip more on it, is one card, checked at its new place.
TEST_F(CardsComingAndGoing, ACardBackAtAnotherMountPointIsCheckedThere) {
    auto a = card("FAKE-CARD", "FAKE-CARD");
    if (!a->ok()) GTEST_SKIP() << a->skipReason().toStdString();
    AppModel& m = start();
    ASSERT_TRUE(runUntil([&] { return connected(m).size() == 1; }));
    ASSERT_TRUE(finished(m.idle()));
    const QString id = connected(m).front();
    ASSERT_TRUE(checked(m, id));

    const QString before = a->mountPoint();
    const QString after = space.volumeRoot() + "/FAKE-CARD2";
    ASSERT_TRUE(a->unmount());
    ASSERT_TRUE(a->remount(after));
    QFile clip(after + "/DCIM/100TEST/CLIP2.MOV");
    ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
    clip.write(QByteArray(4096, 'd'));
    clip.close();
    emit events().unmounted(before);
    emit events().mounted(after);
    ASSERT_TRUE(runUntil([&] { return mountedAt(m, id) && *mountedAt(m, id) == after; }));
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(connected(m), QStringList{id});
    ASSERT_TRUE(checked(m, id));
    EXPECT_EQ(m.card(id)->check1()->files.size(), 2u) << "the card's check is the one before it went";
    EXPECT_FALSE(busyLine(m, id));
    ASSERT_EQ(m.driveList().all().size(), 1u);
}

// A card pulled while it is read (its walk holding it open) and plugged in
// again at another mount point: its read stopped with it, and it is read and
// checked anew at its new place, nothing of the stopped read left on it.
TEST_F(CardsComingAndGoing, ACardPulledWhileReadIsReadAnewWhereItCameBack) {
    auto a = card("FAKE-CARD", "FAKE-CARD");
    if (!a->ok()) GTEST_SKIP() << a->skipReason().toStdString();
    const QString id = ReadOnlyFile::volumeInfo(a->mountPoint()).uuid;
    {
        Catalog c(space.catalogPath());
        catalogueVolume(c, a->mountPoint(), DriveRole::card);
    }
    const auto hold = holdFirstFolder();
    AppModel& m = start();
    ASSERT_TRUE(runUntil([&] { return hold->reached.tryAcquire(); }));

    const QString before = a->mountPoint();
    QProcess pull;
    pull.start(QStringLiteral("umount"), {QStringLiteral("-l"), before});
    ASSERT_TRUE(pull.waitForFinished(10000) && pull.exitCode() == 0);
    emit events().unmounted(before);
    ASSERT_TRUE(runUntil([&] { return mountedAt(m, id) == nullptr; }));
    hold->goOn.release();

    const QString after = space.volumeRoot() + "/FAKE-CARD1";
    ASSERT_TRUE(a->remount(after));
    emit events().mounted(after);
    ASSERT_TRUE(runUntil([&] { return mountedAt(m, id) && *mountedAt(m, id) == after; }));
    ASSERT_TRUE(runUntil([&] { return checked(m, id); }));
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(m.card(id)->check1()->files.size(), 1u);
    EXPECT_FALSE(busyLine(m, id));
    EXPECT_FALSE(m.stopFlags().shouldStop(id));
    EXPECT_EQ(connected(m), QStringList{id});
    EXPECT_FALSE(m.messages().sentence()) << m.messages().sentence().value_or("").toStdString();
}
