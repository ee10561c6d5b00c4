/*
 * Takes the brief sheet through one whole run, from empty to a file read, the writer at work, the
 * review and the words added to the board, and saves each stage. The scene holds a board on screen
 * and a scripted writer that answers only when told to, so the sheet can be caught while it is
 * still reading. Every step is started on the model's briefs and then waited for, because the file
 * and the answer both arrive later. The last picture sets zoom and camera by hand so that the
 * grown section fits the window.
 */
#include "BriefShots.h"
#include "Settle.h"
#include "ShotStore.h"
#include "Support/ScriptedWriter.h"

#include "WendleCore/Layout/SectionFrames.h"
#include "WendleModel/Briefs/BoardBriefs.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/RootView/Presenter.h"
#include "WendleUI/RootView/WendleRootView.h"
#include "WendleUI/Brief/BriefSheet.h"

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>

namespace {
namespace brief_shots {

using namespace wendle;

const QString kShotBrief = QStringLiteral(
    "Hi team,\n\nFerro Bakery is opening its first city store on Laneway Street in June, and we'd love a warm launch "
    "film around the bakers who start before dawn. A 60-second hero film for the launch, three 15-second cut-downs for "
    "stories, and stills of the bakers and the first loaves.\n\nWe shoot on Monday and Tuesday at the Laneway kitchen. "
    "Ana Ruiz, the head baker, is happy to be on camera. It should feel honest and busy, never staged.\n\nThanks,\nMia");

// A production board (goal already written, call sheet empty) on the board
// screen of a root view; the writer scripted.
struct BriefScene {
    // Members are destroyed from the last to the first: the root view goes before the model it
    // shows, and the folder with the store goes last.
    QTemporaryDir dir;
    std::shared_ptr<TestWriting::ScriptedWriter> writer = std::make_shared<TestWriting::ScriptedWriter>();
    std::unique_ptr<WendleModel> model;
    std::unique_ptr<WendleRootView> root;
    Board board{QUuid::createUuid(), QStringLiteral("New city store"), QStringLiteral("Ferro Bakery"), LayoutKind::blank,
                Date::now()};
    // The section ids are made before the constructor runs, so the board is built with them and
    // briefStates can later tell the brief's boxes from the others.
    QUuid brief = QUuid::createUuid();
    QUuid logistics = QUuid::createUuid();

    BriefScene() {
        auto store = shotStore(dir);
        board.sections = {BoardSection(brief, SectionKind::brief, QStringLiteral("Brief"), {},
                                       {{QStringLiteral("goal"), QStringLiteral("Launch film for the city store.")}}),
                          BoardSection(logistics, SectionKind::logistics, QStringLiteral("Logistics"))};
        board.scenes.clear();
        store->saveBoards({board});
        WendleModel::Setup setup;
        // Kept in the temporary folder, so the run leaves the user's own writer settings alone.
        setup.writerSettings = dir.path() + QStringLiteral("/writer.ini");
        // Shared with the scene, which keeps its own pointer to hold and release the answers.
        setup.writer = writer;
        model = std::make_unique<WendleModel>(store, std::move(setup));
        root = std::make_unique<WendleRootView>(*model);
        root->resize(1280, 860);
        root->show();
        model->setScreen(WendleModel::Screen::board(board.id));
        settleEasing();
    }
    // Lets go of any answer still held, drops the job, and runs the event loop while the model and
    // the view still exist, so nothing is left to arrive after they are gone.
    ~BriefScene() {
        writer->releaseAll();
        model->briefs().setBriefJob(std::nullopt);
        settle();
    }
    // Waits for the brief sheet to be presented and its easing to end. What it returns may still
    // be null, so callers check it.
    QDialog* sheet() {
        spinUntil([this] { return qobject_cast<BriefSheet*>(root->presenter().presented()) != nullptr; });
        settleEasing();
        return root->presenter().presented();
    }
    // The file is closed, and so fully written, as `f` goes out of scope, before the caller uses
    // the address.
    QUrl file(const QString& name, const QString& text) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::WriteOnly)) f.write(text.toUtf8());
        return QUrl::fromLocalFile(f.fileName());
    }
};

}  // namespace brief_shots
}  // namespace

void briefStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    using namespace brief_shots;
    BriefScene scene;
    save(*scene.root, QStringLiteral("brief-button-on-board") + suffix);
    BoardBriefs& briefs = scene.model->briefs();
    briefs.openBrief(scene.board.id);
    if (QDialog* sheet = scene.sheet()) save(*sheet, QStringLiteral("brief-empty") + suffix);

    briefs.readBriefFile(scene.file(QStringLiteral("Ferro Bakery brief for the new city store launch film.txt"), kShotBrief));
    spinUntil([&] { return !briefs.readingFile(); });
    if (QDialog* sheet = scene.sheet()) save(*sheet, QStringLiteral("brief-file-read") + suffix);

    // Must come before runBrief: an answer not held back could arrive before the reading state is
    // saved.
    scene.writer->fillHold();
    briefs.runBrief();
    spinUntil([&] { return scene.writer->fillsHolding() == 1; });
    if (QDialog* sheet = scene.sheet()) save(*sheet, QStringLiteral("brief-reading") + suffix);

    scene.writer->releaseFill({
        {"goal", "Launch Ferro Bakery's first city store with a warm film about the bakers who start before dawn, "
                 "with cut-downs for stories and stills of the first loaves."},
        {"deliverables", "Hero film \u00B7 60s\nCut-downs \u00B7 15s \u00D7 3\nStills of the bakers and first loaves"},
        {"location", "Laneway kitchen"},
        {"days", "Monday 9 June\nTuesday 10 June"},
        {"tone", "Warm \u00B7 honest \u00B7 busy"},
        {"talent", "Ana Ruiz \u00B7 head baker"},
    });
    // The job stays after the answer comes; it is ready for review once it no longer works.
    spinUntil([&] { return briefs.briefJob() && !briefs.briefJob()->working; });
    if (QDialog* sheet = scene.sheet()) save(*sheet, QStringLiteral("brief-review") + suffix);

    // Long lists added to the board: each box grows to its last line.
    QStringList cuts, wants;
    for (int i = 1; i <= 12; ++i) {
        cuts << QStringLiteral("Cut-down %1 for stories \u00B7 15s \u00B7 9:16").arg(i);
        wants << QStringLiteral("Bakers at work in the first light, take %1").arg(i);
    }
    // Writes over the job's results as if the writer had sent them: twelve lines of wishes for
    // `wants`, twelve cut-downs for the brief's other boxes. The goal and the boxes of other
    // sections are passed over. A result is also marked as chosen, so that applyBrief adds it.
    briefs.changeBriefJob([&](BriefJob& job) {
        for (const BriefTarget& target : briefs.briefTargets(scene.board.id)) {
            if (target.sectionID != scene.brief || target.key == QStringLiteral("goal")) continue;
            job.results[target] = (target.key == QStringLiteral("wants") ? wants : cuts).join(u'\n');
            job.chosen.insert(target);
        }
    });
    briefs.applyBrief();
    settle();
    // The section and every box of it in sight, the grown ones too.
    const Board& filled = *scene.model->boardHandle(scene.board.id);
    const Rect frame = sectionFrames(filled.sections, filled).value(scene.brief);
    // Boxes can reach below the section's own frame, so the lowest edge is looked for among them
    // all. With the frame's top at 0, a box at 500 that is 300 high ends at 34 + 500 + 300 = 834.
    double bottom = frame.maxY();
    for (const BoardSection& section : filled.sections)
        if (section.id == scene.brief && section.boxes)
            for (const auto& [key, box] : *section.boxes) bottom = std::max(bottom, frame.minY() + 34 + box.y + box.height);
    // Fits the height into 760 of the window's 860 and never enlarges: a height of 1520 gives a
    // zoom of 0.5, and one of 500 stays at 1.
    scene.model->setZoom(std::min(1.0, 760 / (bottom - frame.minY())));
    // Centred on the middle of the measured height, not of the frame, or the lowest boxes could
    // fall out of sight.
    scene.model->setCamera({frame.midX(), (frame.minY() + bottom) / 2});
    settleEasing();
    save(*scene.root, QStringLiteral("brief-long-added") + suffix);
}
