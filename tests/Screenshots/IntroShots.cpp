#include "IntroShots.h"
#include "VeskarModel/Setup/IntroFlow.h"
#include "ShotModel.h"
#include "VeskarModel/IntroExtras.h"

#include "Harness.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarUI/Intro/AllSetView.h"
#include "VeskarUI/Orb/OrbWidget.h"
#include "VeskarUI/Setup/SetupWindowView.h"

#include <QApplication>
#include <QDir>

namespace {

// The name is used both for the directory under the volume root and for the volume itself; card
// picks which hardware answer it gets.
struct Offered {
    QString name;
    bool card;
};

// A model over a fresh catalog whose volume root offers these volumes.
struct IntroScene {
    ModelSpace space;
    // Declared after the space, so the model is destroyed first, while the directories it works on
    // still exist.
    std::unique_ptr<AppModel> model;

    // Makes the directories and both answers before the model is built, since the setup is moved
    // into it. The answers keep their own copy of the volumes because they can be called long
    // after the constructor has returned.
    explicit IntroScene(const std::vector<Offered>& volumes, std::vector<AppModel::IntroLastPage> lastPages = {}) {
        for (const Offered& v : volumes) QDir().mkpath(space.volumeRoot() + "/" + v.name);
        auto facts = std::make_shared<StandInVolumeFacts>();
        facts->answerVolumes([volumes, root = space.volumeRoot()](const QString& mount) {
            ReadOnlyFile::VolumeInfo info;
            info.mountPoint = mount;
            info.name = QDir(mount).dirName();
            // The id follows from the directory name, so "Studio SSD" gets "UUID-Studio SSD". The
            // last block relies on this form.
            info.uuid = "UUID-" + info.name;
            info.capacity = 2'000'000'000'000;
            info.free = 1'200'000'000'000;
            info.fileSystem = "exFAT";
            info.isRemovable = true;
            return std::optional(info);
        });
        facts->answerHardware([volumes](const QString& mount) {
            VolumeHardware h;
            for (const Offered& v : volumes) {
                // Matched by directory name. A mount that fits none of the volumes still gets an
                // answer, with the hardware fields left at their defaults.
                if (QDir(mount).dirName() != v.name) continue;
                if (v.card) {
                    h.deviceProtocol = QString("Secure Digital");
                } else {
                    h.model = QString("Samsung T7");
                    h.medium = MediumType::ssd;
                }
            }
            return std::optional(h);
        });
        AppModel::Setup setup = shotSetup(space);
        setup.facts = std::move(facts);
        setup.introLastPages = std::move(lastPages);
        model = std::make_unique<AppModel>(std::move(setup));
        // Answers at once that notifications aren't allowed, so the pages don't depend on the
        // desktop's own setting.
        model->hooks().notifications.notificationsAllowed = [](const std::function<void(std::optional<bool>)>& done) { done(false); };
    }
    AppModel& m() { return *model; }
};

}  // namespace

void introStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    const auto shot = [&](SetupWindowView& view, const QString& name) {
        save(view, name + suffix);
    };
    {
        IntroScene scene({{"Studio SSD", false}, {"A001 Sony", true}});
        AppModel& m = scene.m();
        m.introFlow().startIntro(true);
        SetupWindowView view(m);
        shot(view, "intro-welcome");
        m.introFlow().introNext();
        shot(view, "intro-access");
        m.introFlow().introNext();
        finished(m.introFlow().readIntroDrives());  // the volumes the page offers, read off the GUI thread
        finished(m.computerFolders().readComputerSpace());  // and the room on this computer
        shot(view, "intro-drive");
        m.introFlow().setIntroComputerPicked(true);
        shot(view, "intro-drive-computer");
        m.introFlow().introUseComputer();
        shot(view, "intro-folder");
        // The slash can't be part of a folder name, which brings up the problem text.
        m.computerFolders().setComputerName("a/b");
        shot(view, "intro-folder-problem");
        // The longest name a folder may take: the path ends in "…".
        m.computerFolders().setComputerName(QString("Wedding of Ann and Bo ").repeated(5).left(100).trimmed());
        shot(view, "intro-folder-long-name");
        // Back to a name that can be used before the flow moves on from this page.
        m.computerFolders().setComputerName("Footage");
        m.introFlow().introNotNow();
        // The facts are read only if the page has a drive to name; the optional may be empty.
        if (const std::optional<DriveRecord> d = m.introFlow().allSetDrive()) finished(m.sheetFacts().readSheetFacts(d->uuid));
        shot(view, "intro-allset");
        // The intro is ended first, so that the folder page that follows is the one outside it.
        // The same window is used for both.
        m.introFlow().finishIntro();
        m.computerFolders().startComputerFolderSetup();
        shot(view, "intro-folder-outside");
    }
    {
        // The program's extra last page, after the same steps.
        IntroScene scene({{"Studio SSD", false}, {"A001 Sony", true}},
                         {{"## Plan your shoots\n\nVeskar **Wendle** puts every shoot on a board.", QString("Open Wendle"),
                           [] {}}});
        AppModel& m = scene.m();
        m.introFlow().startIntro(true);
        SetupWindowView view(m);
        m.introFlow().introNext();
        m.introFlow().introNext();
        m.introFlow().setIntroComputerPicked(true);
        m.introFlow().introUseComputer();
        m.computerFolders().setComputerName("Footage");
        m.introFlow().introNotNow();
        // The reads aren't waited for in this block, as the drive page is passed without a
        // picture.
        m.introFlow().introShowLastPage();
        shot(view, "intro-last");
    }
    {
        IntroScene scene({{"A001 Sony", true}, {"B002 Canon", true}, {"C003 Sony", true}});
        AppModel& m = scene.m();
        // Set before the window is built and reset right after its picture, since the value
        // outlives this scene and would reach later welcome pages.
        IntroExtras::news = QString("New: **Veskar Wendle** plans your shoots on boards.");
        m.introFlow().startIntro(true);
        SetupWindowView view(m);
        shot(view, "intro-welcome-news");
        IntroExtras::news.reset();
        m.introFlow().introNext();
        m.introFlow().introNext();
        finished(m.introFlow().readIntroDrives());
        finished(m.computerFolders().readComputerSpace());  // the computer's line may take two lines once it lands
        shot(view, "intro-drive-cards");
    }
    {
        IntroScene scene({{"Studio SSD", false}});
        AppModel& m = scene.m();
        // The drive already the working drive in the catalog, its folders set
        // up: picked on the drive page, it goes straight to the all-set page,
        // which names it and its layout.
        DriveRecord studio;
        studio.uuid = "UUID-Studio SSD";
        studio.name = "Studio SSD";
        studio.role = DriveRole::working;
        studio.capacity = 2'000'000'000'000;
        studio.lastMount = scene.space.volumeRoot() + "/Studio SSD";
        m.catalog().upsertDrive(studio);
        // Saves the first preset as the drive's layout, under the same id as its record. The
        // refresh after it has to finish before the intro starts, so the model knows both.
        FolderTemplate::presets().front().template_.save(studio.uuid, m.catalog());
        finished(m.refreshOffThread());
        m.introFlow().startIntro(true);
        m.introFlow().introNext();
        m.introFlow().introNext();
        finished(m.introFlow().readIntroDrives());  // the volumes the page offers, read off the GUI thread
        // value_or hands back a list of its own, which the loop keeps alive, so introUse can
        // change the model without disturbing the loop. If nothing has been offered the list is
        // empty and the loop does nothing.
        for (const AppModel::IntroDrive& offered : m.introFlow().introOffered().value_or(std::vector<AppModel::IntroDrive>{})) {
            if (offered.id == studio.uuid) m.introFlow().introUse(offered);
        }
        finished(m.idle());  // its layout is read off the GUI thread
        SetupWindowView view(m);
        shot(view, "intro-allset-drive");
        // The same page on a desktop that shows a system tray.
        const std::function<bool()> trayBefore = AllSetView::trayAvailable;
        AllSetView::trayAvailable = [] { return true; };
        {
            // A second window is built once the check is replaced, and the inner block destroys it
            // before the old check returns.
            SetupWindowView withTray(m);
            shot(withTray, "intro-allset-tray");
        }
        AllSetView::trayAvailable = trayBefore;
    }
}
