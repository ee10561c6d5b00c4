/*
 * Saves pictures of the planning screens: the project grid, delete alerts, problems, layouts,
 * settings and sidebars. A PlanningScene holds a temporary store and a model over it; one without
 * boards gives the starter page, and a second with five boards serves everything after it. Since
 * that second model is shared, the blocks put back what they change, such as the screen, the
 * problem, the logo and the writing server. Pictures are taken after settle() or a short wait()
 * where the view needs events to catch up. Nothing is written by a language service, as ShotWriter
 * only reports a status.
 */
#include "PlanningShots.h"
#include "Settle.h"
#include "ShotStore.h"

#include "WendleModel/Studio/StudioChanges.h"
#include "WendleModel/WendleModel.h"
#include "WendleModel/WendleWords.h"
#include "WendleUI/Chrome/SidebarFooter.h"
#include "WendleUI/HomeView/Covers.h"
#include "WendleUI/HomeView/DeleteBoardAlert.h"
#include "WendleUI/HomeView/HomeView.h"
#include "WendleUI/HomeView/ProjectCardDelegate.h"
#include "WendleUI/HomeView/ProjectGrid.h"
#include "WendleUI/HomeView/ProjectsPage.h"
#include "WendleUI/Layouts/SaveLayoutPrompt.h"
#include "WendleUI/RootView/Sidebar.h"
#include "WendleUI/SettingsView/SettingsView.h"
#include "WendleUI/RootView/WendleRootView.h"
#include "WendleWriting/WriterProblem.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QMouseEvent>
#include <QThread>

namespace {
namespace planning_shots {

// Wendle's names for this file only: in CI's unity build other files share its unit.
using namespace wendle;


// Lets at least the given time pass while events are still handled. A plain sleep would hold up
// the timers and queued signals that the views wait for.
void wait(int ms) {
    QDeadlineTimer until(ms);
    while (!until.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

// The pointer moved over a point of the grid.
void pointAt(ProjectGrid& grid, QPoint at) {
    // The event carries the point twice, in the viewport's own coordinates and in those of the
    // screen. No button is down, so it is a hover and not a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(grid.viewport()->mapToGlobal(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // Sent straight to the viewport, so the real mouse pointer stays where it is.
    QCoreApplication::sendEvent(grid.viewport(), &move);
}

// A picture of a few colours, stored as a JPEG in the store.
QString storedPicture(Storage& store, int n) {
    QImage image(960, 640, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 960, 640);
    // The number turns the hues, so pictures differ while each run gives the same ones. For n = 1
    // the hues are 47, 187 and 107; for n = 8 the first is 376 % 360 = 16.
    g.setColorAt(0, QColor::fromHsv((n * 47) % 360, 120, 220));
    g.setColorAt(1, QColor::fromHsv((n * 47 + 140) % 360, 160, 120));
    p.fillRect(image.rect(), g);
    p.setBrush(QColor::fromHsv((n * 47 + 60) % 360, 90, 250));
    p.setPen(Qt::NoPen);
    // The product is taken before the remainder, so the centre lies from 300 to 699 across. With a
    // radius of 160 the circle stays inside the 960 by 640 picture: n = 11 gives 407 % 400 = 7, a
    // centre at 307.
    p.drawEllipse(QPointF(300 + n * 37 % 400, 320), 160, 160);
    // The painter must let go of the image before it is encoded.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return store.saveMedia(bytes, QStringLiteral("jpg"));
}

// A writer that is ready whenever an address is set, and writes nothing.
class ShotWriter final : public WritingService {
public:
    explicit ShotWriter(WriterSetting setting) : setting_(std::move(setting)) {}
    // The setting is read anew on each call, so an address set later turns the status to ready
    // without a new writer.
    WriterStatus status() const override {
        return setting_.read().isEmpty() ? WriterStatus::notSetUp : WriterStatus::ready;
    }
    QString writeUp(const HouseStyle::Field&, const QString&, const QString&, const QStringList&, const QStringList&,
                    const std::atomic<bool>&) override {
        // Both writing calls throw, so a picture that set off writing by mistake would get a
        // problem and not made-up text.
        throw WriterProblem(QStringLiteral("Nothing is written in a screenshot."));
    }
    std::map<QString, QString> fill(const QString&, const std::vector<HouseStyle::Field>&, const QStringList&,
                                    const QStringList&, const std::atomic<bool>&) override {
        throw WriterProblem(QStringLiteral("Nothing is written in a screenshot."));
    }

private:
    WriterSetting setting_;
};

// Members are destroyed from the last to the first: the model goes before the store, and the
// folder is removed when neither is left to use it.
struct PlanningScene {
    QTemporaryDir dir;
    std::shared_ptr<Storage> store;
    std::unique_ptr<WendleModel> model;

    // Without boards nothing is saved to the store, and the model starts on it as shotStore() made
    // it.
    explicit PlanningScene(bool withBoards) {
        store = shotStore(dir);
        std::vector<Board> boards;
        if (withBoards) {
            const Date now = Date::now();
            // The rows cover the cases that look different: no title and no client, no pictures,
            // several pictures, and markup signs that must be shown as plain text.
            const struct {
                const char* title;
                const char* client;
                LayoutKind layout;
                int pictures;
                double hoursAgo;
            } rows[] = {
                {"Spring campaign", "Acme", LayoutKind::production, 5, 0.2},
                {"", "", LayoutKind::blank, 0, 30},
                {"Harbour documentary", "North Films", LayoutKind::story, 2, 80},
                {"Launch film", "", LayoutKind::pitch, 1, 400},
                {"<b>Markup</b> stays text", "Studio & Co", LayoutKind::moodboard, 3, 2000},
            };
            // n runs on over all boards, so the eleven pictures have different numbers and no two
            // boards share a cover; row counts the boards.
            int n = 0, row = 0;
            for (const auto& r : rows) {
                Board b(QUuid::createUuid(), QString::fromUtf8(r.title), QString::fromUtf8(r.client), r.layout, now);
                // Hours are turned into seconds before now: 0.2 is 720 seconds, or twelve minutes,
                // and 2000 is about 83 days. This gives the cards a spread of ages.
                b.edited = now.addingSeconds(-r.hoursAgo * 3600);
                if (r.pictures) {
                    // Asked for only when the row has pictures, as the index is then used without
                    // a check.
                    const std::size_t section = b.framesSectionIndex();
                    for (int i = 0; i < r.pictures; ++i) {
                        MediaItem item;
                        item.id = QUuid::createUuid();
                        item.file = storedPicture(*store, ++n);
                        // Matches the 960 by 640 that storedPicture() draws.
                        item.aspect = 1.5;
                        b.sections[section].items.push_back(item);
                    }
                }
                // The count goes up first, so this is the fourth row, "Launch film", the one board
                // marked as away.
                if (++row == 4) b.away = BoardAway{now};
                boards.push_back(b);
            }
            // Saved before the model is made, so that the model finds the boards when it opens the
            // store.
            store->saveBoards(boards);
        }
        WendleModel::Setup setup;
        // The writer and the model's own settings name the same file. That is how an address set
        // through the model reaches ShotWriter::status().
        setup.writer = std::make_shared<ShotWriter>(WriterSetting(dir.filePath(QStringLiteral("writer.ini"))));
        setup.writerSettings = dir.filePath(QStringLiteral("writer.ini"));
        model = std::make_unique<WendleModel>(store, std::move(setup));
    }
};

// Shows the view and waits until the covers it asked for have come in.
void waitForCovers(QWidget& view, ProjectGrid* grid) {
    // The picture itself is thrown away; grab() is called to have the view painted, which makes
    // the grid ask for its covers.
    view.grab();
    // After ten seconds the picture is taken with whatever covers are there, so one that never
    // comes can't stop the run. A null grid skips the wait.
    QDeadlineTimer deadline(10000);
    while (grid && grid->covers().pending() && !deadline.hasExpired()) wait(20);
    settle();
}

// Draws the widget as on a screen of the given density: at 2, a window of 1100 by 680 gives 2200
// by 1360 pixels. The ratio is set on the pixmap before rendering, so the painting keeps its usual
// coordinates and gains detail instead of being enlarged. The fill is needed because a new pixmap
// has undefined contents.
void saveScaled(QWidget& w, const QString& path, qreal ratio) {
    QPixmap pixmap(w.size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    w.render(&pixmap);
    pixmap.save(path);
}

}  // namespace planning_shots
}  // namespace

// The folder is used only for the double-density picture, which is written directly; all others go
// through save.
void planningStates(const QString& suffix, const QString& folder,
                    const std::function<void(QWidget&, const QString&)>& save) {
    using namespace wendle;
    using namespace planning_shots;
    {
        // This scene ends with its block, so the empty model is gone before the one with boards is
        // made.
        PlanningScene scene(false);
        WendleRootView root(*scene.model);
        root.resize(1100, 680);
        root.show();
        save(root, "planning-starter" + suffix);
    }
    PlanningScene scene(true);
    {
        WendleRootView root(*scene.model);
        root.resize(1100, 680);
        root.show();
        ProjectGrid* grid = root.home()->projectsPage()->grid();
        waitForCovers(root, grid);
        save(root, "planning-grid" + suffix);
        saveScaled(root, folder + "/planning-grid-scale2" + suffix + ".png", 2);
        // A card under the pointer shows its delete button.
        pointAt(*grid, grid->cardRect(scene.model->projects()[0]->id).center());
        settle();
        save(root, "planning-card-hover" + suffix);
        grid->askDelete(scene.model->projects()[0]->id);
        settle();
        if (grid->deleteAlert()) {
            save(*grid->deleteAlert(), "planning-delete-alert" + suffix);
            // Turned down and not accepted, because the first project is used again in the blocks
            // below.
            grid->deleteAlert()->reject();
        }
        {
            // A title as long as a pasted page, cut with a mark.
            Board wordy = *scene.model->board(scene.model->projects()[0]->id);
            // Only the local copy gets this title, so the model's board keeps its own. The 32
            // characters repeated 150 times make 4800.
            wordy.title = QStringLiteral("Spring campaign for the harbour ").repeated(150);
            DeleteBoardAlert alert(*scene.model, wordy, &root);
            // The alert is on the stack, so Qt must not delete it on closing.
            alert.setAttribute(Qt::WA_DeleteOnClose, false);
            alert.show();
            settle();
            save(alert, "planning-delete-alert-long-title" + suffix);
            alert.hide();
        }
        // A refused layout save, with a short reason and with the longest the
        // store gives, and a video added without some of its GIFs.
        for (const auto& [words, name] :
             {std::pair{WendleWords::layoutNotSaved(QStringLiteral("No space left on device.")), "planning-problem"},
              std::pair{WendleWords::layoutNotSaved(
                            QStringLiteral("the layouts file couldn't be read, so it isn't written over.")),
                        "planning-problem-long"},
              std::pair{WendleWords::gifsNotMade(12), "planning-problem-gifs"}}) {
            scene.model->setProblem(words);
            // Gives the root view time to put up its alert, which is then found by object name. If
            // there is none, the picture is left out and the run goes on.
            wait(50);
            if (QWidget* alert = root.findChild<QWidget*>(QStringLiteral("planningProblem")))
                save(*alert, QString::fromUtf8(name) + suffix);
            // Cleared before the next round, so each message is shown by itself and not over the
            // last.
            scene.model->setProblem(std::nullopt);
            settle();
        }
        // The layouts screen before and after two boards were saved as layouts,
        // and the new-project sheet offering them.
        scene.model->setScreen(WendleModel::Screen{WendleModel::Screen::Kind::layouts, {}});
        settle();
        save(root, "planning-layouts-empty" + suffix);
        // Kept for the whole block, so both layouts and the long-named one below are made from the
        // same projects.
        const auto projects = scene.model->projects();
        const auto launch = scene.model->layouts().saveLayout(projects[0]->id, QStringLiteral("Launch look"));
        scene.model->layouts().saveLayout(projects[1]->id, QStringLiteral("Ann & Bo interview day with a long name"));
        settle();
        save(root, "planning-layouts" + suffix);
        NewProjectDraft draft;
        // The draft starts from the layout just saved, so the sheet opens with that one chosen.
        draft.saved = launch;
        scene.model->layouts().setNewProject(draft);
        wait(50);
        if (QWidget* sheet = root.window()->findChild<QWidget*>(QStringLiteral("newProjectSheet")))
            save(*sheet, "planning-new-project" + suffix);
        // Taking the draft away closes the sheet. The short wait lets it go, so the next search by
        // name doesn't find the old one.
        scene.model->layouts().setNewProject(std::nullopt);
        wait(20);
        // A layout named at length: the sheet keeps its width, the name is cut before the buttons.
        draft = NewProjectDraft{};
        draft.saved = scene.model->layouts().saveLayout(
            projects[0]->id, QStringLiteral("Spring lookbook for the north coast stores, two days on location with the "
                                            "full crew, drone and the second camera"));
        scene.model->layouts().setNewProject(draft);
        wait(50);
        if (QWidget* sheet = root.window()->findChild<QWidget*>(QStringLiteral("newProjectSheet")))
            save(*sheet, "planning-new-project-long-name" + suffix);
        scene.model->layouts().setNewProject(std::nullopt);
        // Removed once the sheet that offered it is closed, which leaves the two layouts saved
        // above.
        scene.model->layouts().deleteLayout(*draft.saved);
        wait(20);
        scene.model->setScreen(WendleModel::Screen::board(scene.model->projects()[0]->id));
        settle();
        save(root, "planning-board-page" + suffix);
        // Back to the home screen, as the model lives on after this root view.
        scene.model->setScreen(WendleModel::Screen::home());
    }
    {
        // The save-as-layout prompt for the first project, and the three settings pages.
        const auto first = scene.model->projects().front();
        // The suggested name is worked out from the project's title by the prompt's own
        // startName(), as a static call before the prompt exists.
        SaveLayoutPrompt prompt(*scene.model, first->id, SaveLayoutPrompt::startName(first->title));
        prompt.show();
        save(prompt, "planning-save-layout" + suffix);
        // Set before the settings view is made, so its first picture already has a studio name and
        // samples of its voice.
        scene.model->studio().updateSettings([](StudioSettings& s) {
            s.studioName = QStringLiteral("North Light Films");
            s.voiceSamples = QStringLiteral("We shoot early and keep it simple.\n\nNothing staged.");
        });
        wendle::SettingsView settings(*scene.model);
        settings.resize(500, 620);
        settings.show();
        wait(200);
        save(settings, "planning-settings-main" + suffix);
        // A logo whose stored file cannot be read: the studio's initial on the tile's well.
        scene.model->studio().updateSettings([](StudioSettings& s) {
            MediaItem logo;
            logo.id = QUuid::createUuid();
            // No such file is ever stored, so reading it fails while the settings still say there
            // is a logo.
            logo.file = QStringLiteral("missing-logo.png");
            logo.aspect = 3;
            s.logo = logo;
        });
        wait(200);
        save(settings, "planning-settings-main-unread-logo" + suffix);
        // The logo is taken off again, so the studio page below is drawn without one.
        scene.model->studio().updateSettings([](StudioSettings& s) { s.logo.reset(); });
        settle();
        // The same view is moved from page to page, so each picture shows the page as it follows
        // the settings changed so far.
        settings.setPage(wendle::SettingsView::Page::studio);
        settle();
        save(settings, "planning-settings-studio" + suffix);
        settings.setPage(wendle::SettingsView::Page::writing);
        settle();
        save(settings, "planning-settings-writing" + suffix);
        // Any address makes ShotWriter report ready. It never connects to it, so no server has to
        // run at this one.
        scene.model->writing().setServer(QStringLiteral("http://127.0.0.1:8080"));
        wait(200);
        save(settings, "planning-settings-writing-ready" + suffix);
        // Emptied again, so the writer is back to not set up for what follows.
        scene.model->writing().setServer(QString());
        settle();
    }
    {
        // The planning sidebar alone, and hosted beside the offload area.
        const PlanningHost none{};
        wendle::Sidebar alone(*scene.model, none);
        alone.resize(alone.width(), 680);
        alone.show();
        save(alone, "planning-sidebar-alone" + suffix);
        PlanningHost host;
        // The host's width, note and callback are all given, so the sidebar shows the parts it has
        // only when hosted.
        host.sidebarWidth = 196;
        host.note = QStringLiteral("Test mode: FAKE drives");
        host.openVeskar = [] {};
        wendle::Sidebar hosted(*scene.model, host);
        hosted.resize(hosted.width(), 680);
        hosted.show();
        save(hosted, "planning-sidebar-hosted" + suffix);
        SidebarFooter::Facts facts;
        // The same note as in the hosted sidebar, so the two pictures can be compared.
        facts.note = host.note;
        // The callbacks do nothing, as the footer is only drawn and never clicked here.
        SidebarFooter footer(facts, [] {}, [] {});
        footer.setFixedWidth(176);  // as under the offload sidebar
        footer.show();
        save(footer, "offload-sidebar-footer" + suffix);
    }
}
