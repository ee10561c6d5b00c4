/*
 * Builds four boards (a usual one, one without scenes, one with 300 shots, one with overlong
 * texts), saves them to a store in a temporary folder and opens shot list views on them through
 * one shared model. A view is shown, changed, left to settle and then handed to `save` under a
 * name ending in the suffix. The sections run in a fixed order and share the model and the stored
 * view mode, so a section puts back what it changed before the next view opens. Boards are named
 * by id from the moment they are saved, so the local copies serve mainly as a source of ids.
 */
#include "ShotListShots.h"
#include "Settle.h"
#include "ShotStore.h"

#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleModel/SystemPasteboard.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/ShotList/SceneBlock.h"
#include "WendleUI/ShotList/SceneHeader.h"
#include "WendleUI/ShotList/ShotDrop.h"
#include "WendleUI/ShotList/ShotDropZones.h"
#include "WendleUI/ShotList/ShotListView.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>

namespace {
namespace shot_list_shots {

using namespace wendle;

// Starts from the board's own blank shot, so the fields not passed here keep its values. Callers
// set the rest, such as talent or setup, on the finished shot.
Shot listShot(const QString& summary, Framing framing, Movement movement, const QString& lens, bool done = false) {
    Shot shot = Board::blankShot();
    shot.summary = summary;
    shot.framing = framing;
    shot.movement = movement;
    shot.lens = lens;
    shot.done = done;
    return shot;
}

// Three scenes with 4, 1 and 0 shots, of which 2 are done, so one picture holds a full scene, a
// single-shot scene and an empty one. The fourth quay shot has no summary on purpose of showing a
// shot without words.
Board listBoard() {
    Board b(QUuid::createUuid(), QStringLiteral("Harbour launch film"), QStringLiteral("Northwind"), LayoutKind::blank,
            Date::now());
    b.scenes.clear();
    ShotScene quay;
    quay.id = QUuid::createUuid();
    quay.title = QStringLiteral("Quay at dawn");
    quay.location = QStringLiteral("North pier");
    quay.day = QStringLiteral("Wed 18 Nov 2025");
    quay.shots = {listShot(QStringLiteral("Boats leave the harbour in the first light, mist low on the water"),
                           Framing::extraWide, Movement::drone, QStringLiteral("24mm"), true),
                  listShot(QStringLiteral("Gulls over the nets"), Framing::wide, Movement::staticShot,
                           QStringLiteral("70mm"), true),
                  listShot(QStringLiteral("Maya ties the rope"), Framing::closeUp, Movement::handheld, QStringLiteral("50mm")),
                  listShot(QString(), Framing::medium, Movement::handheld, QStringLiteral("35mm"))};
    // These indexes point into the list above: 2 is the rope shot, 1 the gulls. Reordering that
    // list moves the extra fields to other shots.
    quay.shots[2].mustHave = true;
    quay.shots[2].talent = QStringLiteral("Maya Lind");
    quay.shots[2].setup = QStringLiteral("B");
    quay.shots[1].fps = QStringLiteral("50");
    ShotScene market;
    market.id = QUuid::createUuid();
    market.title = QStringLiteral("Fish market");
    market.location = QStringLiteral("Old hall");
    market.day = QStringLiteral("Wed 19 Nov 2025");
    market.shots = {listShot(QStringLiteral("Ice poured over the catch"), Framing::extremeClose, Movement::gimbal,
                             QStringLiteral("100mm macro"))};
    // A talent given as a link: it wraps inside the tile.
    market.shots[0].talent = QStringLiteral("https://www.instagram.com/maya.lind.on.set.for.the.harbour.launch.film/");
    ShotScene empty;
    empty.id = QUuid::createUuid();
    empty.title = QStringLiteral("Night drive home");
    b.scenes = {quay, market, empty};
    // The assignment above copied the scenes, so numbering runs on the board's own copies; a later
    // change to `quay` or `market` would not reach the board.
    ShotList::renumber(b.scenes);
    // The link is assigned first because the sent time is written through it on the next line.
    b.phone = PhoneLink(QStringLiteral("token"), Date::now());
    b.phone->sent = Date::now();
    return b;
}

}  // namespace shot_list_shots
}  // namespace

void shotListStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    using namespace wendle;
    using namespace shot_list_shots;
    // Declared before the store and the model, so it is destroyed after them and the folder is
    // still there while they are in use.
    QTemporaryDir dir;
    auto store = shotStore(dir);
    // Kept as one value because `listBoard` makes new ids at each call; a second call would give
    // ids the store doesn't know.
    const Board listed = listBoard();
    Board bare(QUuid::createUuid(), QString(), QString(), LayoutKind::blank, Date::now());
    // The empty tab's picture needs a board with no scene at all, whatever the constructor put in.
    bare.scenes.clear();
    // A feature's three hundred shots, the first half done: the strip still shows them.
    Board feature(QUuid::createUuid(), QStringLiteral("Feature"), QString(), LayoutKind::blank, Date::now());
    // The three empty braces are the location, the day and the shots, which the loop below fills.
    feature.scenes = {ShotScene{QUuid::createUuid(), QStringLiteral("Every shot"), {}, {}, {}}};
    for (int i = 0; i < 300; ++i)
        feature.scenes[0].shots.push_back(
            listShot(QStringLiteral("Shot"), Framing::medium, Movement::handheld, QStringLiteral("35mm"), i < 150));
    ShotList::renumber(feature.scenes);
    // Words longer than their places: a scene's title, location and day, a shot's description and talent, with emoji.
    Board wordy(QUuid::createUuid(), QStringLiteral("Harbour launch film for the Northwind ferry company 🚢⚓ director's cut"),
                QString(), LayoutKind::blank, Date::now());
    ShotScene quayside{QUuid::createUuid(),
                       QStringLiteral("The long quayside walk at first light where Maya meets the harbour master 🌅🎬"),
                       QStringLiteral("North pier, berth 14, beside the old customs house and the fish market hall"),
                       QStringLiteral("Wednesday 18 November 2025, call time 05:30, wrap by 11:00"), {}};
    // The first description has many places to break and emoji made of several code points; the
    // second is one unbroken word, which word wrapping alone can't split.
    quayside.shots = {listShot(QStringLiteral("Maya walks the whole length of the quay 🚶‍♀️ past the nets, the gulls and the "
                                              "ropes, stops at the bollard and looks back at the ferry leaving; hold on her "
                                              "face until the horn sounds twice and the mist closes in 🌫️"),
                               Framing::extremeClose, Movement::dollyBack, QStringLiteral("100mm macro + diopter")),
                      listShot(QStringLiteral("Supercalifragilisticexpialidociousharbourmasterwalkingthroughtheliftingmist"),
                               Framing::mediumClose, Movement::whipPan, QStringLiteral("24-70mm"), true)};
    // Only the first shot gets these extra fields, so a crowded shot stands beside a sparser one.
    quayside.shots[0].talent = QStringLiteral("Maya Lind, the harbour master and twelve extras 👥");
    quayside.shots[0].audio = QStringLiteral("Wild track, gulls, horn");
    quayside.shots[0].angle = QStringLiteral("Over the shoulder, low");
    quayside.shots[0].length = QStringLiteral("0:45:00");
    quayside.shots[0].mustHave = true;
    quayside.shots[0].setup = QStringLiteral("ABCDEFGH");
    wordy.scenes = {quayside};
    ShotList::renumber(wordy.scenes);
    // Saved before the model is made over the store, since the views below ask the model for these
    // boards by id.
    store->saveBoards({listed, bare, feature, wordy});
    WendleModel m(store);
    auto pasteboard = std::make_shared<SystemPasteboard>(QApplication::clipboard());
    const auto noPhoto = [](const QString&) { return QString(); };
    // The view mode lives in the application's settings, outside the temporary folder. Setting it
    // before the first view is built makes the first pictures tables whatever an earlier run left
    // there.
    QSettings().setValue(QLatin1String(ShotListView::kViewKey), false);
    {
        ShotListView view(m, listed.id, pasteboard, noPhoto);
        view.resize(1440, 900);
        view.show();
        settle();
        save(view, "shot-list-table" + suffix);
        // A shot dragged over the lower half of the first row.
        view.drops().setDropAt(ShotDropTarget::after(m.board(listed.id)->scenes.at(0).shots.at(0).id));
        settle();
        save(view, "shot-list-drop-marker" + suffix);
        // Takes the marker away, or it would still be set in the pictures that follow.
        view.drops().setDropAt(std::nullopt);
        view.removeScene(listed.scenes.at(0).id);
        settle();
        // With no question open the pointer is null and that picture is skipped, while the rest of
        // the run goes on.
        if (QMessageBox* box = view.removeQuestion()) {
            save(*box, "shot-list-remove-scene" + suffix);
            // Turns the question down so that the scene stays: the storyboard drop below looks up
            // its second shot with `at`, which throws when there is none.
            box->reject();
        }
        settle();
        view.resize(760, 700);
        settle();
        save(view, "shot-list-narrow" + suffix);
        view.setStoryboard(true);
        view.resize(1440, 1000);
        settle();
        save(view, "shot-list-storyboard" + suffix);
        // The same gap as in the table, named from its other side: there after shot 0, here before
        // shot 1.
        view.drops().setDropAt(ShotDropTarget::before(m.board(listed.id)->scenes.at(0).shots.at(1).id));
        settle();
        save(view, "shot-list-storyboard-drop" + suffix);
        // Back to the table before the view goes, as the sections that follow save their first
        // picture without choosing a mode.
        view.setStoryboard(false);
    }
    {
        // The same list on a board away on the other computer: read, its adding and its scenes off.
        m.handoff().setAway(listed.id, BoardAway{Date::now()});
        // Opened with the board already away, unlike the empty view at the end, which is open when
        // its board goes away.
        ShotListView away(m, listed.id, pasteboard, noPhoto);
        away.resize(1440, 900);
        away.show();
        settle();
        save(away, "shot-list-away" + suffix);
        away.setStoryboard(true);
        settle();
        save(away, "shot-list-away-storyboard" + suffix);
        away.setStoryboard(false);
        // The away mark belongs to the shared model, not to this view, so it has to be lifted
        // here.
        m.handoff().setAway(listed.id, std::nullopt);
    }
    {
        ShotListView many(m, feature.id, pasteboard, noPhoto);
        many.resize(1000, 500);
        many.show();
        settle();
        save(many, "shot-list-many-shots" + suffix);
    }
    {
        ShotListView words(m, wordy.id, pasteboard, noPhoto);
        words.resize(1440, 700);
        words.show();
        settle();
        save(words, "shot-list-long-texts" + suffix);
        // Only the width shrinks, from 1440 to 980, so the two pictures differ in how the long
        // texts fit across.
        words.resize(980, 700);
        settle();
        save(words, "shot-list-long-texts-narrow" + suffix);
        words.setStoryboard(true);
        words.resize(1000, 800);
        settle();
        save(words, "shot-list-long-texts-storyboard" + suffix);
        words.setStoryboard(false);
    }
    ShotListView empty(m, bare.id, pasteboard, noPhoto);
    empty.resize(1200, 760);
    empty.show();
    settle();
    save(empty, "shot-list-empty" + suffix);
    // Marked while the view is open, so this picture also depends on the view following the
    // model's change. Nothing uses the board afterwards, so the mark stays.
    m.handoff().setAway(bare.id, BoardAway{Date::now()});
    settle();
    save(empty, "shot-list-empty-away" + suffix);
    // Removes the key instead of writing a value, so whoever reads it next falls back to a default
    // of their own.
    QSettings().remove(QLatin1String(ShotListView::kViewKey));
}
