// The real tray item through a card's whole visit, on real volumes, as a
// StatusNotifierItem host sees it: plugged in beside the working drive the
// card is read and checked and has files the drive lacks (the red ring), it is
// copied (the progress ring), it is backed up (the green dot, popped), and when
// it leaves the icon is the bare glyph again.
#include "FakeStatusWatcher.h"
#include "ShellFixture.h"

#include "VeskarModel/MenuBarState.h"
#include "VeskarUI/MenuBar/MenuBarController.h"

#include <QGuiApplication>

extern QString trayXvfbMissing;

namespace {

// What a tray icon shows by its colours: the red ring, the green dot, or
// neither (the glyph with or without its progress ring).
struct IconColours {
    int red = 0;
    int green = 0;
};

IconColours coloursOf(const QImage& icon) {
    IconColours out;
    const QImage img = icon.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            if (qAlpha(c) < 128) continue;
            out.red += qRed(c) > qGreen(c) + 80 && qRed(c) > qBlue(c) + 80;
            out.green += qGreen(c) > qRed(c) + 60 && qGreen(c) > qBlue(c) + 40;
        }
    return out;
}

class TrayIconEndToEnd : public Shell {
protected:
    void SetUp() override {
        Shell::SetUp();
        ASSERT_TRUE(trayXvfbMissing.isEmpty()) << trayXvfbMissing.toStdString();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        ASSERT_TRUE(watcher.start()) << "the private session bus is not there";
    }

    // The working drive with a saved layout and the project's video folder;
    // the program launched over it with the desktop's own tray item.
    void launchBesideTheWorkingDrive() {
        drive = catalogueWorkingDrive(work.mountPoint());
        introDone(true);
        AppDelegate::Options o = options();
        o.statusItem = nullptr;
        events = o.model.events.get();
        d = &launch(std::move(o));
        ASSERT_TRUE(finished(d->model().idle(), 30000));
        ASSERT_TRUE(finished(d->model().gettingToKnow().done(), 30000));
        d->mainWindow()->close();
    }

    // Clips whose destination was told on an earlier visit; the card plugged in.
    void plugIn(MountedVolume& card, int clips, int size) {
        ASSERT_NO_FATAL_FAILURE(writeToldClips(card, drive, clips, size));
        emit events->mounted(card.mountPoint());
    }

    // Every (tooltip, icon) the host held as it changed, each of its reads
    // taken in turn (however many landed between two looks here), until `done`.
    bool watchUntil(const std::function<bool()>& done, int ms) {
        return runUntil([&] {
            const auto items = watcher.items();
            if (items.size() == 1) {
                const std::vector<FakeStatusWatcher::Shown>& shown = items[0].shown;
                for (; taken < shown.size(); ++taken) {
                    const Seen now{shown[taken].toolTip, shown[taken].icon};
                    if (seen.empty() || seen.back().toolTip != now.toolTip || seen.back().icon != now.icon)
                        seen.push_back(now);
                }
            }
            return done();
        }, ms);
    }
    bool showing(const QString& toolTip) const { return !seen.empty() && seen.back().toolTip == toolTip; }
    QStringList toolTipsSeen() const {
        QStringList out;
        for (const Seen& s : seen)
            if (out.isEmpty() || out.back() != s.toolTip) out << s.toolTip;
        return out;
    }

    struct Seen {
        QString toolTip;
        QImage icon;
    };
    std::vector<Seen> seen;
    size_t taken = 0;  // the host's reads taken into `seen`
    FakeStatusWatcher watcher;
    MountedVolume work{space.volumeRoot(), "FAKE-WORK", {}, 160};
    AppDelegate* d = nullptr;
    VolumeEvents* events = nullptr;
    WorkingDrive drive;
};

bool checking(const QString& toolTip) { return toolTip.startsWith(QStringLiteral("Checking… ")); }

}  // namespace

TEST_F(TrayIconEndToEnd, TheIconFollowsACardFromPlugInThroughCopyToSafeAndBackWhenItLeaves) {
    REQUIRE_VOLUME(work);
    MountedVolume card(space.volumeRoot(), "FAKE-CARD", {}, 40);
    REQUIRE_VOLUME(card);
    launchBesideTheWorkingDrive();
    AppModel& m = d->model();
    const QString plain = MenuBarState::plain().toolTip();
    const QString backed = MenuBarState::backed().toolTip();
    const QString missing = MenuBarState::missing().toolTip();
    ASSERT_TRUE(watchUntil([&] { return showing(plain); }, 30000)) << toolTipsSeen().join(" / ").toStdString();
    const QImage bare = seen.back().icon;

    // Read and checked: its files are not on the working drive yet, so once
    // the reading is done the icon wears the red ring.
    plugIn(card, 6, 3'000'000);
    ASSERT_TRUE(watchUntil([&] { return m.cards().values(&CardSession::check1).contains(card.uuid) && showing(missing); }, 30000))
        << toolTipsSeen().join(" / ").toStdString();
    EXPECT_GT(coloursOf(seen.back().icon).red, 0);
    EXPECT_EQ(coloursOf(seen.back().icon).green, 0);
    const size_t copyFrom = seen.size();

    // Copied, a file at a time, then backed up.
    copyPace = 0.15;
    m.card(card.uuid)->copy(false);
    ASSERT_TRUE(watchUntil([&] { return showing(backed) && !m.copyRunning(); }, 60000))
        << toolTipsSeen().join(" / ").toStdString();
    // Past the pop: its last frame drawn, and what the host holds then seen.
    ASSERT_TRUE(watchUntil([&] { return !d->menuBar()->popping(); }, 30000));
    watchUntil([] { return true; }, 30000);
    EXPECT_TRUE(showing(backed));
    const QStringList order = toolTipsSeen();
    SCOPED_TRACE(order.join(" / ").toStdString());
    EXPECT_EQ(order.value(0), plain);

    // The host reads the tooltip and the icon one after the other, so a
    // picture seen beside a tooltip may be the state's before or after it:
    // each state shown must have had a picture of its own among them.
    std::vector<int> percents;
    for (size_t i = copyFrom; i < seen.size(); ++i) {
        if (!checking(seen[i].toolTip) || (i > copyFrom && seen[i - 1].toolTip == seen[i].toolTip)) continue;
        percents.push_back(seen[i].toolTip.mid(10).chopped(1).toInt());
        // While copying the host showed the progress ring, rising; the icon
        // then was neither red nor green and not the bare glyph.
        bool ring = false;
        size_t j = i;
        for (; j < seen.size() && seen[j].toolTip == seen[i].toolTip; ++j) {
            const IconColours c = coloursOf(seen[j].icon);
            ring = ring || (c.red == 0 && c.green == 0 && seen[j].icon != bare);
        }
        // The host saw only its tooltip, beside the picture of the state before or after it.
        const bool neverRead =
            j == i + 1 && (seen[i].icon == seen[i - 1].icon || (j < seen.size() && seen[i].icon == seen[j].icon));
        EXPECT_TRUE(ring || neverRead) << seen[i].toolTip.toStdString();
    }
    ASSERT_GE(percents.size(), 2u) << "the copy's progress reached the host";
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_LT(percents.front(), percents.back());

    // Backed up: the green dot, popped (several green pictures before the
    // last). Until the check after the copy lands the card may show its
    // earlier check's red ring again for a moment.
    int pops = 0;
    for (size_t i = copyFrom; i < seen.size(); ++i) {
        const IconColours c = coloursOf(seen[i].icon);
        if (seen[i].toolTip == backed && c.green > 0 && c.red == 0 && seen[i].icon != seen.back().icon) ++pops;
    }
    EXPECT_GT(coloursOf(seen.back().icon).green, 0);
    EXPECT_EQ(coloursOf(seen.back().icon).red, 0);
    EXPECT_EQ(coloursOf(bare).green, 0);
    EXPECT_GE(pops, 1) << "the mark popped on turning backed";

    // The card leaves: the bare glyph and its tooltip again.
    const QString point = card.mountPoint();
    emit events->aboutToUnmount(point);
    ASSERT_TRUE(card.volume->unmount());
    emit events->unmounted(point);
    ASSERT_TRUE(watchUntil([&] { return showing(plain); }, 30000)) << toolTipsSeen().join(" / ").toStdString();
    EXPECT_EQ(seen.back().icon, bare);
    EXPECT_FALSE(watcher.items()[0].left);
}
