/*
 * Draws the write-up of a brief's goal in several states and hands each picture to the caller's
 * `save`. Each block builds a scene of its own: a board saved to a temporary store, a model over
 * that store, and a root view showing the brief. The block starts the write-up through the model,
 * waits until the model or the presented sheet has come far enough, and then saves. What the
 * scripted writer answers, and when, decides the state reached.
 */
#include "WriteUpShots.h"
#include "Settle.h"
#include "ShotStore.h"
#include "Support/ScriptedWriter.h"

#include "WendleCore/Layout/SectionFrames.h"
#include "WendleModel/WendleModel.h"
#include "WendleModel/WriteUps/BoardWriteUps.h"
#include "WendleUI/RootView/Presenter.h"
#include "WendleUI/RootView/WendleRootView.h"
#include "WendleUI/WriteUp/WriteUpNote.h"
#include "WendleUI/WriteUp/WriteUpSheet.h"

#include <QDialog>
#include <QLabel>
#include <QTemporaryDir>

namespace {
namespace write_up_shots {

using namespace wendle;

const QString kWriteUpNotes = QStringLiteral(
    "ferro bakery new city store, 4am bakers, hero film + bts\nclient wants it warm, no voiceover\n"
    "launch on socials the week the store opens, cutdowns for stories");

// A brief whose goal holds rough notes, on the board screen of a root view,
// the brief in view; the writer scripted, or none set up.
struct WriteUpScene {
    // Members are destroyed in reverse order: the root view before the model it was built on, and
    // this folder last, as the settings path lies inside it.
    QTemporaryDir dir;
    std::shared_ptr<TestWriting::ScriptedWriter> writer;
    std::unique_ptr<WendleModel> model;
    std::unique_ptr<WendleRootView> root;
    Board board{QUuid::createUuid(), QStringLiteral("New city store"), QStringLiteral("Ferro Bakery"), LayoutKind::blank,
                Date::now()};
    QUuid brief = QUuid::createUuid();

    explicit WriteUpScene(bool scripted) {
        auto store = shotStore(dir);
        board.sections = {BoardSection(brief, SectionKind::brief, QStringLiteral("Brief"), {},
                                       {{QStringLiteral("goal"), kWriteUpNotes},
                                        {QStringLiteral("deliverables"), QStringLiteral("1 hero film, 60s\n3 cutdowns\nBTS stills")}})};
        board.scenes.clear();
        // The model learns of the board only through the store, so it is saved before the model is
        // made and opened below by its id.
        store->saveBoards({board});
        WendleModel::Setup setup;
        setup.writerSettings = dir.path() + QStringLiteral("/writer.ini");  // no server set up
        if (scripted) {
            writer = std::make_shared<TestWriting::ScriptedWriter>();
            setup.writer = writer;
        }
        model = std::make_unique<WendleModel>(store, std::move(setup));
        root = std::make_unique<WendleRootView>(*model);
        root->resize(1280, 860);
        root->show();
        model->setScreen(WendleModel::Screen::board(board.id));
        settle();
        const Board& shown = *model->boardHandle(board.id);
        const Rect frame = sectionFrames(shown.sections, shown).value(brief);
        model->setZoom(0.8);
        model->setCamera({frame.midX(), frame.y + 330});
        settleEasing();
    }
    ~WriteUpScene() {
        // A held answer is let go and the write-up cleared while model and view are still alive;
        // settling then runs what that set off.
        if (writer) writer->releaseAll();
        model->writeUps().setWriteUp(std::nullopt);
        settle();
    }
    // The presenter is asked again after the easing, so the result can be null; callers then skip
    // the picture.
    QDialog* sheet() {
        spinUntil([this] { return qobject_cast<WriteUpSheet*>(root->presenter().presented()) != nullptr; });
        settleEasing();
        return root->presenter().presented();
    }
};

}  // namespace write_up_shots
}  // namespace

void writeUpStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    using namespace write_up_shots;
    {
        WriteUpScene scene(true);
        save(*scene.root, QStringLiteral("write-up-button-on-goal") + suffix);
        // Held before the start, or the answer could come in before the sheet is pictured still
        // writing.
        scene.writer->hold();
        scene.model->writeUps().startWriteUp(scene.board.id, scene.brief, QStringLiteral("goal"));
        if (QDialog* sheet = scene.sheet()) save(*sheet, QStringLiteral("write-up-writing") + suffix);
        // The notes say 4am; this answer says 3am and adds a call at 5am, which gives the check
        // something to report.
        scene.writer->release(QStringLiteral(
            "A warm hero film for Ferro Bakery's new city store, made with the bakers who start at 3am, and the "
            "story behind it for socials the week the doors open. Call at 5am on the first day."));
        spinUntil([&] { return scene.model->writeUps().writeUp() && !scene.model->writeUps().writeUp()->working; });
        // The check of the text comes in from off the GUI thread.
        spinUntil([&] {
            auto* shown = qobject_cast<WriteUpSheet*>(scene.root->presenter().presented());
            return shown && shown->note()->isVisible();
        });
        if (QDialog* sheet = scene.sheet()) save(*sheet, QStringLiteral("write-up-written-check") + suffix);
    }
    {
        // Hundreds of numbers the notes never gave: the check scrolls inside
        // a sheet no taller than the screen.
        WriteUpScene scene(true);
        QStringList takes;
        // 600 numbers, 101 to 700, joined into one long sentence.
        for (int take = 101; take <= 700; ++take) takes << QString::number(take);
        scene.writer->answer(QStringLiteral("Takes ") + takes.join(QStringLiteral(", ")) + u'.');
        scene.model->writeUps().startWriteUp(scene.board.id, scene.brief, QStringLiteral("goal"));
        spinUntil([&] {
            auto* shown = qobject_cast<WriteUpSheet*>(scene.root->presenter().presented());
            return shown && shown->note()->isVisible();
        });
        if (QDialog* sheet = scene.sheet()) save(*sheet, QStringLiteral("write-up-long-check") + suffix);
    }
    {
        WriteUpScene scene(false);
        scene.model->writeUps().startWriteUp(scene.board.id, scene.brief, QStringLiteral("goal"));
        // With no writer the write-up still ends, so the wait is for the model's flag to drop, not
        // for a check note.
        spinUntil([&] { return scene.model->writeUps().writeUp() && !scene.model->writeUps().writeUp()->working; });
        if (QDialog* sheet = scene.sheet()) save(*sheet, QStringLiteral("write-up-failed-not-set-up") + suffix);
    }
}
