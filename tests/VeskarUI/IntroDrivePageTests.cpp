// The intro's drive page over a real model and catalog, clicked for real
// (offscreen), the drives real volumes: cards, picks, the option of a folder
// on this computer, and fitting the page.
#include "IntroPages.h"

namespace intro_view_tests {
namespace {

class DrivePage : public IntroPages {
protected:
    // Volumes whose names start with "CARD" are in a card reader.
    void cardsByName() {
        facts->answerHardware([](const QString& mount) -> std::optional<VolumeHardware> {
            VolumeHardware h;
            if (QFileInfo(mount).fileName().startsWith("FAKE-CARD")) h.deviceProtocol = QString("Secure Digital");
            return h;
        });
    }
    DriveStep* openDrivePage(AppModel& m, SetupWindow& w) {
        m.introFlow().startIntro(false);
        m.introFlow().introNext();
        m.introFlow().introNext();
        // The volumes the page offers, once the model's read of them has landed.
        EXPECT_TRUE(finished(m.introFlow().readIntroDrives()));
        settle();
        (void)w;
        return page<DriveStep>(w);
    }
};

// Cards alone: the waiting row, the cards dimmed and disabled, the option of a
// folder on this computer, and "Not now"; three cards fold into one row.
TEST_F(DrivePage, CardsAloneAndThreeCards) {
    MountedVolume a(space.volumeRoot(), "FAKE-CARD-A");
    MountedVolume b(space.volumeRoot(), "FAKE-CARD-B");
    REQUIRE_VOLUME(a);
    REQUIRE_VOLUME(b);
    cardsByName();
    AppModel& m = started();
    ASSERT_TRUE(finished(m.idle()));
    SetupWindow w(m);
    DriveStep* drives = openDrivePage(m, w);
    ASSERT_TRUE(drives);
    ASSERT_TRUE(drives->waitingRow());
    EXPECT_TRUE(texts(drives->waitingRow()).contains("Waiting for a drive\u2026"));
    ASSERT_EQ(drives->rows().size(), 2u);
    for (const auto& [id, row] : drives->rows()) {
        EXPECT_TRUE(row->dimmed());
        EXPECT_FALSE(row->isEnabled());
        EXPECT_EQ(row->mark(), PickRow::Mark::none);
        click(row);
    }
    EXPECT_FALSE(m.introFlow().introPick());
    EXPECT_FALSE(drives->cardsRow());
    EXPECT_EQ(drives->forward()->text(), "Not now");
    EXPECT_FALSE(drives->forward()->isDefault());

    // The keyboard on the computer option stays on it when the list is built again.
    drives->computerRow()->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(w.window.focusWidget(), drives->computerRow());
    MountedVolume c(space.volumeRoot(), "FAKE-CARD-C");
    REQUIRE_VOLUME(c);
    m.volumeJudging().seen(c.mountPoint(), true);
    ASSERT_TRUE(finished(m.idle()));
    settle();
    ASSERT_TRUE(runUntil([&] { return drives->cardsRow() != nullptr; })) << "the volumes, read off the GUI thread";
    settle();
    EXPECT_EQ(w.window.focusWidget(), drives->computerRow());
    EXPECT_TRUE(drives->rows().empty());
    EXPECT_TRUE(texts(drives->cardsRow()).contains("3 cards"));
    EXPECT_TRUE(static_cast<PickRow*>(drives->cardsRow())->dimmed());
    click(drives->forward());
    EXPECT_EQ(m.introFlow().intro(), TourStep::allSet);
    EXPECT_TRUE(finished(m.idle()));  // stored off the GUI thread
    EXPECT_EQ(m.catalog().setting("intro.done"), "yes");
}

// The working drive is preselected and said to be one; a click picks another
// drive, the computer option picks the computer and a drive click unpicks it;
// the picked drive unplugged leaves "Not now". A name with "&" reads whole in
// the button and as plain text in its row.
TEST_F(DrivePage, PickingUnpluggingAndNames) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    MountedVolume other(space.volumeRoot(), "FAKE-R&D");
    REQUIRE_VOLUME(work);
    REQUIRE_VOLUME(other);
    {
        Catalog c(space.catalogPath());
        catalogueVolume(c, work.mountPoint(), DriveRole::working);
    }
    AppModel& m = started();
    ASSERT_TRUE(finished(m.idle()));
    SetupWindow w(m);
    DriveStep* drives = openDrivePage(m, w);
    ASSERT_TRUE(drives);
    EXPECT_FALSE(drives->waitingRow());
    ASSERT_EQ(drives->rows().size(), 2u);
    EXPECT_EQ(drives->rows()[0].first, work.uuid);
    EXPECT_TRUE(drives->rows()[0].second->picked());
    EXPECT_TRUE(texts(drives->rows()[0].second).contains("Drive \u00B7 your working drive"));
    EXPECT_EQ(drives->forward()->text(), "Use FAKE-WORK");
    EXPECT_TRUE(drives->forward()->isDefault());

    click(drives->rows()[1].second);
    EXPECT_EQ(m.introFlow().introPick(), other.uuid);
    EXPECT_EQ(drives->forward()->text(), "Use FAKE-R&&D");
    EXPECT_TRUE(texts(drives->rows()[1].second).contains("FAKE-R&D"));
    EXPECT_FALSE(drives->rows()[0].second->picked());

    drives->computerRow()->setFocus(Qt::TabFocusReason);
    w.key(Qt::Key_Space);
    EXPECT_TRUE(m.introFlow().introComputerPicked());
    EXPECT_EQ(m.introFlow().introPick(), other.uuid);
    EXPECT_TRUE(drives->computerRow()->picked());
    EXPECT_FALSE(drives->rows()[1].second->picked());
    EXPECT_EQ(drives->forward()->text(), "Use this computer");
    click(drives->rows()[1].second);
    EXPECT_FALSE(m.introFlow().introComputerPicked());
    EXPECT_EQ(drives->forward()->text(), "Use FAKE-R&&D");

    const QString gone = other.mountPoint();
    other.volume.reset();
    emit events().unmounted(gone);
    ASSERT_TRUE(finished(m.idle()));
    settle();
    ASSERT_TRUE(finished(m.introFlow().readIntroDrives()));
    ASSERT_EQ(m.introFlow().introOffered().value_or(std::vector<AppModel::IntroDrive>{}).size(), 1u);
    ASSERT_TRUE(runUntil([&] {
        settle();
        return drives->rows().size() == 1;
    }));
    EXPECT_EQ(drives->forward()->text(), "Not now");
}

// Without the home disk's space the option's second line is the sentence alone;
// with it the free bytes follow. A long list scrolls past 400 px.
TEST_F(DrivePage, ComputerOptionSpaceAndScrolling) {
    EXPECT_EQ(IntroTexts::computerOptionDetail(std::nullopt), "Keep your footage in a folder on this computer");
    EXPECT_EQ(IntroTexts::computerOptionDetail(int64_t(120'000'000'000)),
              "Keep your footage in a folder on this computer \u00B7 120 GB free");
    std::vector<std::unique_ptr<MountedVolume>> many;
    for (int i = 0; i < 6; ++i) {
        many.push_back(std::make_unique<MountedVolume>(space.volumeRoot(), QString("FAKE-D%1").arg(i)));
        REQUIRE_VOLUME(*many.back());
    }
    AppModel& m = started();
    ASSERT_TRUE(finished(m.idle()));
    SetupWindow w(m);
    DriveStep* drives = openDrivePage(m, w);
    ASSERT_TRUE(drives);
    EXPECT_EQ(drives->rows().size(), 6u);
    EXPECT_LE(drives->list()->height(), 400);
    EXPECT_GT(drives->list()->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(w.window.size(), QSize(584, 680));
}

// A drive and a card fit the page at its size: no scroll bar once the room on
// this computer has landed (its line grows) and the computer is picked.
TEST_F(DrivePage, ADriveAndACardFitWithoutAScrollBar) {
    MountedVolume drive(space.volumeRoot(), "FAKE-Studio");
    MountedVolume card(space.volumeRoot(), "FAKE-CARD-A001");
    REQUIRE_VOLUME(drive);
    REQUIRE_VOLUME(card);
    cardsByName();
    AppStorage::ensureTestHome();
    AppModel& m = started();
    ASSERT_TRUE(finished(m.idle()));
    SetupWindow w(m);
    DriveStep* drives = openDrivePage(m, w);
    ASSERT_TRUE(drives);
    ASSERT_TRUE(runUntil([&] { return m.computerFolders().computerSpace().has_value(); }));
    settle();
    EXPECT_TRUE(drives->computerDetail()->text().endsWith(" free"));
    click(drives->computerRow());
    settle();
    ASSERT_TRUE(m.introFlow().introComputerPicked());
    EXPECT_FALSE(drives->list()->verticalScrollBar()->isVisible()) << "the list scrolls";
    // Every row shows whole.
    QWidget* viewport = drives->list()->viewport();
    std::vector<QWidget*> shown{drives->computerRow()};
    for (const auto& [id, row] : drives->rows()) shown.push_back(row);
    ASSERT_EQ(shown.size(), 3u);
    for (QWidget* row : shown)
        EXPECT_TRUE(viewport->rect().contains(QRect(row->mapTo(viewport, QPoint(0, 0)), row->size())))
            << row->accessibleName().toStdString() << " is cut off";
    EXPECT_EQ(w.window.size(), QSize(584, 680));
}

// A drive whose name is far longer than the page is wide (a btrfs label, or
// a mount point's name, may be): its row and the forward button stay inside the page, the row
// with its radio mark, and the button says "Use " and as much of the name as
// it can, ending in "…"; the window keeps its size.
TEST_F(DrivePage, ALongDriveNameStaysInsideThePage) {
    const QString name = "FAKE-" + QString("Client Archive of Every Project ").repeated(4).trimmed();
    MountedVolume drive(space.volumeRoot(), name, {}, 16, TestVolumes::Volume::Type::btrfs);
    REQUIRE_VOLUME(drive);
    AppModel& m = started();
    ASSERT_TRUE(finished(m.idle()));
    SetupWindow w(m);
    DriveStep* drives = openDrivePage(m, w);
    ASSERT_TRUE(drives);
    ASSERT_EQ(drives->rows().size(), 1u);
    ASSERT_EQ(m.introFlow().introPick(), drive.uuid);
    settle();
    EXPECT_EQ(w.window.size(), QSize(584, 680));
    const auto inside = [](QWidget* outer, QWidget* w) {
        return outer->rect().contains(QRect(w->mapTo(outer, QPoint(0, 0)), w->size()));
    };
    PickRow* row = drives->rows()[0].second;
    EXPECT_TRUE(inside(drives->list()->viewport(), row)) << "the row is cut off";
    SetupButton* use = drives->forward();
    EXPECT_TRUE(inside(drives, use)) << "the button is cut off";
    EXPECT_TRUE(inside(drives, drives->back())) << "Back is cut off";
    const QString shown = use->shownText();
    EXPECT_TRUE(shown.startsWith("Use FAKE-Client")) << s(shown);
    EXPECT_TRUE(shown.endsWith(u'\u2026')) << s(shown);
    EXPECT_LE(QFontMetrics(use->font()).horizontalAdvance(shown), use->width()) << s(shown);
    click(use);
    EXPECT_EQ(m.introFlow().introChosen(), drive.uuid);
}

}  // namespace
}  // namespace intro_view_tests
