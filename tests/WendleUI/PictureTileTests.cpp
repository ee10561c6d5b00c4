#include "PlanningFixture.h"

#include "WendleCore/Layout/SectionFrames.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CaptionPopup.h"
#include "WendleUI/Canvas/DragState.h"
#include "WendleUI/Canvas/DropReader.h"
#include "WendleUI/Canvas/PictureGhost.h"
#include "WendleUI/Canvas/PictureTile.h"
#include "WendleUI/Canvas/SectionItem.h"
#include "WendleUI/Canvas/ShotGrids.h"
#include "WendleUI/Canvas/TileWords.h"
#include "WendleUI/HomeView/Covers.h"
#include "WendleUI/ShotGrid/ShotGridItem.h"
#include "WendleUI/ShotGrid/ShotTileItem.h"
#include "Support/DoubleClick.h"

#include <QApplication>
#include <QBuffer>
#include <QGraphicsSceneHoverEvent>
#include <QDrag>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QSemaphore>
#include <QTest>
#include <atomic>

using namespace wendle;
using namespace PlanningFixture;

namespace {

// A references section (pictures 61, 62, 63, landscape) at (100, 100), 600 ×
// 400, and a moodboard (picture 64) at (100, 600); the pictures are real files
// in the store. The canvas shows the board at 100 %, its middle at (700, 500).
class PictureTileTest : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        Storage store(dir.path() + QStringLiteral("/store"), dir.path());
        QImage picture(60, 40, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "JPG");
        const auto item = [&](int n) { return MediaItem(id(n), store.saveMedia(jpeg, QStringLiteral("jpg")), 1.5, {}, false); };
        Board b = board(1, QStringLiteral("Launch film"), LayoutKind::blank);
        BoardSection refs(id(51), SectionKind::references, QStringLiteral("References"), {item(61), item(62), item(63)});
        BoardSection mood(id(52), SectionKind::moodboard, QStringLiteral("Moodboard"), {item(64)});
        refs.x = mood.x = 100;
        refs.y = 100;
        mood.y = 600;
        refs.width = mood.width = 600;
        refs.height = mood.height = 400;
        b.sections = {refs, mood};
        b.scenes.clear();
        WendleModel& m = makeModel({b});
        m.setScreen(WendleModel::Screen::board(b.id));
        canvas = std::make_unique<BoardCanvas>(m);
        showAt(*canvas, {1000, 700});
        canvas->showBoard(b.id);
        m.setZoom(1);
        m.setCamera({700, 500});
        settle();
    }
    const Board& shown() const { return *model->boardHandle(id(1)); }
    PictureTile* tile(int n) const { return canvas->boardScene().pictureTile(id(n)); }
    QPointF middleOf(int n) const {
        return canvas->mapFromScene(tile(n)->sceneBoundingRect().center());
    }
    std::vector<QUuid> pictures(std::size_t section) const {
        std::vector<QUuid> out;
        for (const MediaItem& m : shown().sections[section].items) out.push_back(m.id);
        return out;
    }
    void send(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers mods = {}) {
        QWidget* port = canvas->viewport();
        QMouseEvent event(type, at, port->mapToGlobal(at), button, held, mods);
        QApplication::sendEvent(port, &event);
    }
    static void dropAt(QWidget* port, const QMimeData& data, QPointF at) {
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port, &enter);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port, &drop);
    }
    // A real press on picture n and moves to a board point; the drag then runs
    // through the canvas's own drop, recording what the scene showed meanwhile.
    struct Seen {
        std::optional<PictureDrag> picture;
        double opacity = 1;
        QString text;
        QList<QUrl> urls;
    };
    Seen dragPicture(int n, Point to) {
        Seen seen;
        QWidget* port = canvas->viewport();
        const QPointF target = canvas->viewportPoint(to);
        canvas->setDragRunner([&](QDrag& drag) {
            seen.text = drag.mimeData()->text();
            seen.urls = drag.mimeData()->urls();
            QDragEnterEvent enter(target.toPoint(), Qt::CopyAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(port, &enter);
            QDragMoveEvent move(target.toPoint(), Qt::CopyAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(port, &move);
            seen.picture = canvas->boardScene().dragState().picture();
            seen.opacity = tile(n)->opacity();
            QDropEvent drop(target, Qt::CopyAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(port, &drop);
        });
        const QPointF from = middleOf(n);
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int step = 1; step <= 4; ++step)
            send(QEvent::MouseMove, from + (target - from) * step / 4, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, target, Qt::LeftButton, Qt::NoButton);
        settle();
        return seen;
    }
    QStringList menuTexts(int n, const TileHooks& hooks = {}) {
        canvas->setTileHooks(hooks);
        std::unique_ptr<QMenu> menu(canvas->tileMenu(id(n), nullptr));
        QStringList out;
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) out << a->text();
        return out;
    }
    void setPicture(int n, const std::function<void(MediaItem&)>& change) {
        model->updateQuietly(id(1), [&](Board& b) {
            const auto at = BoardPictures::locatePicture(id(n), b);
            change(b.sections[at->first].items[at->second]);
        });
        settle();
    }
    std::unique_ptr<BoardCanvas> canvas;
};

}  // namespace

TEST_F(PictureTileTest, BadgesAndMenusFollowThePicture) {
    struct Time {
        double seconds;
        const char* shown;
    };
    for (const Time& t : {Time{75.6, "01:15"}, Time{0, "00:00"}, Time{59.99, "00:59"}, Time{3605, "60:05"}})
        EXPECT_EQ(TileWords::time(t.seconds), QString::fromLatin1(t.shown)) << t.seconds;
    struct Strip {
        std::optional<QString> caption;
        bool shown;
    };
    for (const Strip& s : {Strip{std::nullopt, false}, Strip{QString(), false}, Strip{QStringLiteral(" \t "), false},
                           Strip{QStringLiteral(" \n"), true}, Strip{QStringLiteral("Dusk"), true}})
        EXPECT_EQ(PictureTile::showsCaption(s.caption), s.shown) << s.caption.value_or(QStringLiteral("none")).toStdString();

    TileHooks hooks;
    QStringList asked;
    hooks.cropPicture = [&](const QUuid& p, const QUuid&) { asked << QStringLiteral("crop ") + p.toString(); };
    hooks.viewPicture = [&](const QUuid& p, const QUuid&) { asked << QStringLiteral("view ") + p.toString(); };
    EXPECT_EQ(menuTexts(61, hooks), (QStringList{TileWords::viewFullSize(), TileWords::setAsCover(), TileWords::addCaption(),
                                                 TileWords::cropAndTurn(), TileWords::remove()}));
    setPicture(61, [](MediaItem& m) { m.caption = QStringLiteral("   "); });
    EXPECT_TRUE(menuTexts(61, hooks).contains(TileWords::editCaption()));
    EXPECT_FALSE(menuTexts(61, hooks).contains(TileWords::addCaption()));
    setPicture(62, [](MediaItem& m) { m.isLoop = true; });
    EXPECT_FALSE(menuTexts(62, hooks).contains(TileWords::cropAndTurn()));
    EXPECT_TRUE(menuTexts(63, hooks).contains(TileWords::cropAndTurn()));

    // The crop entry hands the picture to its hook; Set as cover is one undo step.
    canvas->setTileHooks(hooks);
    std::unique_ptr<QMenu> menu(canvas->tileMenu(id(63), nullptr));
    for (QAction* a : menu->actions()) {
        if (a->text() == TileWords::cropAndTurn() || a->text() == TileWords::setAsCover()) a->trigger();
    }
    EXPECT_EQ(asked, QStringList{QStringLiteral("crop ") + id(63).toString()});
    EXPECT_EQ(shown().cover, id(63));
    settle();
    EXPECT_TRUE(tile(63)->look().cover);
    model->undo();
    EXPECT_FALSE(shown().cover);

    // A double-click asks for the full-size view.
    doubleClick(canvas->viewport(), Qt::LeftButton, {}, middleOf(62).toPoint());
    EXPECT_EQ(asked.last(), QStringLiteral("view ") + id(62).toString());
}

// A video frame that is the cover: the time badge at the bottom left and the
// star at the bottom right, inset 5 from the corners, standing on the caption
// strip when there is one so that neither covers the caption's words.
TEST_F(PictureTileTest, TheBottomBadgesLeaveTheCaptionReadable) {
    model->update(id(1), [](Board& b) { b.cover = id(63); });
    const std::vector<std::optional<QString>> captions{
        std::nullopt, QStringLiteral("The reveal"),
        QStringLiteral("Fog on the quay at first light, long lens from the far pier at dawn")};
    for (const std::optional<QString>& caption : captions) {
        setPicture(63, [&](MediaItem& m) {
            m.time = 75.6;
            m.caption = caption;
        });
        const PictureTile& t = *tile(63);
        SCOPED_TRACE(caption.value_or(QStringLiteral("no caption")).toStdString());
        const QRectF whole = t.boundingRect(), time = t.timeBadge(), star = t.coverBadge(), words = t.captionText();
        ASSERT_FALSE(time.isEmpty());
        ASSERT_FALSE(star.isEmpty());
        EXPECT_TRUE(whole.contains(time) && whole.contains(star));
        EXPECT_DOUBLE_EQ(time.left(), 5);
        EXPECT_DOUBLE_EQ(star.right(), whole.right() - 5);
        EXPECT_FALSE(time.intersects(star));
        if (!caption) {
            EXPECT_TRUE(words.isEmpty());
            EXPECT_DOUBLE_EQ(time.bottom(), whole.bottom() - 5);
            EXPECT_DOUBLE_EQ(star.bottom(), whole.bottom() - 5);
            continue;
        }
        EXPECT_DOUBLE_EQ(t.captionStrip().bottom(), whole.bottom());
        EXPECT_FALSE(time.intersects(words));
        EXPECT_FALSE(star.intersects(words));
        EXPECT_LE(time.bottom(), t.captionStrip().top());
    }
}

// A caption that breaks its line (a card's title of two lines, gathered into
// the section) shows both lines on a strip two lines high, as a long caption
// wrapped to two lines does, not its first line alone.
TEST_F(PictureTileTest, ACaptionsLineBreakStartsItsSecondLine) {
    const auto stripOf = [&](const QString& caption) {
        setPicture(63, [&](MediaItem& m) { m.caption = caption; });
        return tile(63)->captionStrip().height();
    };
    const double one = stripOf(QStringLiteral("Dusk"));
    const double wrapped = stripOf(QStringLiteral("Fog on the quay at first light, long lens from the far pier at dawn"));
    ASSERT_GT(wrapped, one);
    EXPECT_DOUBLE_EQ(stripOf(QStringLiteral("Dusk\nwide")), wrapped);
    EXPECT_DOUBLE_EQ(stripOf(QStringLiteral("Dusk\nwide\nthird line")), wrapped) << "at most two lines";
}

TEST_F(PictureTileTest, ClicksPickAndShiftClicksToggle) {
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, middleOf(61).toPoint());
    EXPECT_EQ(model->selection(), id(61));
    EXPECT_TRUE(tile(61)->look().picked);
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, Qt::ShiftModifier, middleOf(64).toPoint());
    EXPECT_EQ(model->marked(), (std::set<QUuid>{id(61), id(64)}));
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, Qt::ShiftModifier, middleOf(61).toPoint());
    EXPECT_EQ(model->marked(), (std::set<QUuid>{id(64)}));
    EXPECT_FALSE(tile(61)->look().picked);
    EXPECT_TRUE(tile(64)->look().picked);
    EXPECT_FALSE(model->canUndo());  // picking changes no board
}

TEST_F(PictureTileTest, CaptionsAreTrimmedOrRemovedOneUndoEach) {
    const auto type = [&](int n, const QString& text, int key) {
        canvas->openCaption(id(n));
        CaptionPopup* popup = canvas->captionPopup();
        EXPECT_TRUE(popup && popup->isVisible());
        if (!popup) return;
        EXPECT_EQ(popup->field()->placeholderText(), TileWords::caption());
        popup->field()->setText(text);
        QTest::keyClick(popup->field(), Qt::Key(key));
        settle();
    };
    type(61, QStringLiteral("  Wide at dusk \t"), Qt::Key_Return);
    EXPECT_EQ(shown().sections[0].items[0].caption, QStringLiteral("Wide at dusk"));
    type(61, QStringLiteral("Never kept"), Qt::Key_Escape);
    EXPECT_EQ(shown().sections[0].items[0].caption, QStringLiteral("Wide at dusk"));
    type(61, QStringLiteral("    "), Qt::Key_Return);
    EXPECT_FALSE(shown().sections[0].items[0].caption);
    model->undo();
    EXPECT_EQ(shown().sections[0].items[0].caption, QStringLiteral("Wide at dusk"));
    model->undo();
    EXPECT_FALSE(shown().sections[0].items[0].caption);
    EXPECT_FALSE(model->canUndo());
}

// A section holding one picture twice (an older board may) shows two tiles, no
// more however often it is drawn again, and none once the copy is gone.
TEST_F(PictureTileTest, APictureHeldTwiceIsTwoTilesAndNoStaleOnes) {
    const auto tilesOf = [&] {
        std::vector<PictureTile*> out;
        for (QGraphicsItem* child : canvas->boardScene().sectionItem(id(51))->childItems())
            if (auto* t = dynamic_cast<PictureTile*>(child)) out.push_back(t);
        return out;
    };
    model->updateQuietly(id(1), [](Board& b) { b.sections[0].items.push_back(b.sections[0].items[0]); });
    settle();
    for (int caption = 0; caption < 3; ++caption) {
        setPicture(62, [&](MediaItem& m) { m.caption = QString::number(caption); });
        EXPECT_EQ(tilesOf().size(), 4u) << "drawn again " << caption + 1 << " times";
    }
    model->updateQuietly(id(1), [](Board& b) { b.sections[0].items.pop_back(); });
    settle();
    const std::vector<PictureTile*> left = tilesOf();
    ASSERT_EQ(left.size(), 3u);
    for (PictureTile* t : left) EXPECT_EQ(t, tile(t->item().id == id(61) ? 61 : t->item().id == id(62) ? 62 : 63));
}

TEST_F(PictureTileTest, APictureDraggedOutOntoTheBoardBecomesACard) {
    const Seen seen = dragPicture(62, {1000, 500});
    // While it ran: the picture floated under the pointer, its tile faded.
    ASSERT_TRUE(seen.picture);
    EXPECT_EQ(seen.picture->item.id, id(62));
    EXPECT_EQ(seen.picture->at, (Point{1000, 500}));
    EXPECT_DOUBLE_EQ(seen.opacity, 0.3);
    // Afterwards: nothing floats, and the card is 300 wide from x 850, picked.
    EXPECT_FALSE(canvas->boardScene().dragState().picture());
    EXPECT_TRUE(canvas->boardScene().ghost()->reach().isEmpty());
    EXPECT_EQ(pictures(0), (std::vector<QUuid>{id(61), id(63)}));
    ASSERT_EQ(shown().free.size(), 1u);
    const FreeCard& card = shown().free.front();
    EXPECT_EQ(card.kind, FreeKind::image);
    EXPECT_DOUBLE_EQ(card.width, 300);
    EXPECT_DOUBLE_EQ(card.x, 850);
    EXPECT_EQ(card.media->id, id(62));
    EXPECT_EQ(model->selection(), card.id);
    model->undo();
    EXPECT_EQ(pictures(0), (std::vector<QUuid>{id(61), id(62), id(63)}));
    EXPECT_TRUE(shown().free.empty());
}

TEST_F(PictureTileTest, APictureLandsWhereItIsLetGo) {
    const auto point = [&](int n) {
        const QPointF p = tile(n)->sceneBoundingRect().center();
        return Point{p.x(), p.y()};
    };
    // Onto another picture of its section: the two swap.
    dragPicture(61, point(63));
    EXPECT_EQ(pictures(0), (std::vector<QUuid>{id(63), id(62), id(61)}));
    // Onto the other section's title strip: to its end.
    dragPicture(62, {300, 610});
    EXPECT_EQ(pictures(0), (std::vector<QUuid>{id(63), id(61)}));
    EXPECT_EQ(pictures(1), (std::vector<QUuid>{id(64), id(62)}));
    // Onto a picture of the other section: to that section's end, no swap.
    dragPicture(61, point(64));
    EXPECT_EQ(pictures(0), (std::vector<QUuid>{id(63)}));
    EXPECT_EQ(pictures(1), (std::vector<QUuid>{id(64), id(62), id(61)}));
    // Onto its own title strip, or back onto itself: nothing changes.
    const Board before = shown();
    dragPicture(63, {300, 110});
    dragPicture(64, {point(64).x + 8, point(64).y});
    EXPECT_EQ(shown(), before);
}

// A press on a picture whose release this window never heard (let go over
// another window, or the window left meanwhile): the pointer moving on with
// no button held lifts nothing and starts no drag, and the next click on the
// board leaves every picture where it was.
TEST_F(PictureTileTest, APressWhoseReleaseWentElsewhereLiftsNothing) {
    const auto deactivate = [&] {
        QEvent away(QEvent::WindowDeactivate);
        QApplication::sendEvent(canvas.get(), &away);
    };
    for (const auto& [name, cut] : {std::pair<const char*, std::function<void()>>{"release elsewhere", [] {}},
                                    std::pair<const char*, std::function<void()>>{"window left", deactivate}}) {
        SCOPED_TRACE(name);
        int drags = 0;
        canvas->setDragRunner([&](QDrag&) { ++drags; });
        const Board before = shown();
        const QPointF from = middleOf(62);
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        cut();
        for (int step = 1; step <= 4; ++step) send(QEvent::MouseMove, from + QPointF(60, 40) * step, Qt::NoButton, Qt::NoButton);
        settle();
        EXPECT_EQ(drags, 0) << "no drag without a button held";
        EXPECT_TRUE(canvas->boardScene().dragState().empty());
        EXPECT_DOUBLE_EQ(tile(62)->opacity(), 1);
        const QPointF empty = canvas->viewportPoint({1000, 300});
        send(QEvent::MouseButtonPress, empty, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, empty, Qt::LeftButton, Qt::NoButton);
        settle();
        EXPECT_EQ(shown(), before);
        EXPECT_EQ(drags, 0);
    }
}

// A picture let go on a shot's picture gives the shot its own copy, drawn as
// the picture is: its quarter turn comes along with it, and the picture
// itself stays in its section.
TEST_F(PictureTileTest, APictureLetGoOnAShotGivesItACopyAsShown) {
    ShotScene kitchen;
    kitchen.id = id(80);
    kitchen.title = QStringLiteral("Kitchen");
    Shot hands = Board::blankShot();
    hands.id = id(81);
    kitchen.shots = {hands};
    model->updateQuietly(id(1), [&](Board& b) {
        BoardSection shots(id(53), SectionKind::shots, QStringLiteral("Shot list"));
        shots.x = 750;
        shots.y = 150;
        shots.width = 450;
        shots.height = 500;
        b.sections.push_back(shots);
        b.scenes = {kitchen};
        ShotList::renumber(b.scenes);
    });
    setPicture(62, [](MediaItem& m) {
        m.edits = PictureEdits(1, false, std::nullopt);
        m.aspect = 1 / 1.5;
    });
    ShotGridItem* grid = canvas->boardScene().shotGrids().grid(id(53));
    ASSERT_TRUE(grid && grid->tile(id(81)));
    ShotTileItem* shot = grid->tile(id(81));
    const QPointF on = shot->mapToScene(shot->pictureArea().center());

    dragPicture(62, {on.x(), on.y()});
    const auto frame = [&] { return shown().scenes.at(0).shots.at(0).frame; };
    ASSERT_TRUE(waitFor([&] { return frame().has_value(); }));
    EXPECT_NE(frame()->id, id(62));
    EXPECT_NE(frame()->file, shown().sections[0].items[1].file) << "a file of its own";
    ASSERT_TRUE(frame()->edits);
    EXPECT_EQ(frame()->edits->turns, 1) << "drawn turned, as the picture is";
    EXPECT_EQ(pictures(0), (std::vector<QUuid>{id(61), id(62), id(63)}));
}

// A drag begun on a picture of the marked group moves the whole group: the
// press leaves the pick alone, the marked pictures float at their tiles'
// places moved by the drag (their tiles faded), and the drop moves them.
TEST_F(PictureTileTest, ADragFromAPictureOfTheMarkedGroupMovesTheGroup) {
    const auto frameOf = [&](int n) { return tile(n)->sceneBoundingRect(); };
    const QRectF from61 = frameOf(61), from64 = frameOf(64);
    // Onto the empty board right of both sections.
    model->setMarked({id(61), id(64)});
    settle();
    const QPointF press = middleOf(61), to = canvas->viewportPoint({1000, 300});
    send(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(model->marked(), (std::set<QUuid>{id(61), id(64)}));
    for (int step = 1; step <= 4; ++step)
        send(QEvent::MouseMove, press + (to - press) * step / 4, Qt::NoButton, Qt::LeftButton);
    const Point a = canvas->boardPoint(press), b = canvas->boardPoint(to);
    const QSizeF by(b.x - a.x, b.y - a.y);
    const DragState& drag = canvas->boardScene().dragState();
    ASSERT_EQ(drag.groupPictures().size(), 2u);
    EXPECT_EQ(drag.groupPictures()[0].item.id, id(61));
    EXPECT_EQ(drag.groupPictures()[0].frame, from61);
    EXPECT_EQ(drag.groupPictures()[1].frame, from64);
    EXPECT_EQ(drag.group(), by);
    EXPECT_FALSE(drag.picture());
    EXPECT_DOUBLE_EQ(tile(61)->opacity(), 0.3);
    EXPECT_DOUBLE_EQ(tile(64)->opacity(), 0.3);
    EXPECT_DOUBLE_EQ(tile(62)->opacity(), 1);
    EXPECT_TRUE(canvas->boardScene().ghost()->reach().contains(from61.translated(by.width(), by.height())));
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    settle();
    EXPECT_TRUE(drag.empty());
    EXPECT_EQ(pictures(0), (std::vector<QUuid>{id(62), id(63)}));
    EXPECT_TRUE(pictures(1).empty());
    ASSERT_EQ(shown().free.size(), 2u);
    for (const auto& [card, frame] : {std::pair{shown().free[0], from61}, std::pair{shown().free[1], from64}}) {
        EXPECT_DOUBLE_EQ(card.x, frame.x() + by.width());
        EXPECT_DOUBLE_EQ(card.y, frame.y() + by.height());
        EXPECT_DOUBLE_EQ(card.width, frame.width());
    }
    EXPECT_TRUE(model->marked().empty());
    EXPECT_FALSE(model->selection());
    model->undo();
    EXPECT_EQ(pictures(0), (std::vector<QUuid>{id(61), id(62), id(63)}));
    EXPECT_TRUE(shown().free.empty());

    // Let go over the other section's title strip: gathered at its end, the pick emptied.
    model->setMarked({id(61), id(64)});
    settle();
    const QPointF start = middleOf(64), strip = canvas->viewportPoint({300, 110});
    send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step)
        send(QEvent::MouseMove, start + (strip - start) * step / 4, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, strip, Qt::LeftButton, Qt::NoButton);
    settle();
    EXPECT_EQ(pictures(0), (std::vector<QUuid>{id(61), id(62), id(63), id(64)}));
    EXPECT_TRUE(pictures(1).empty());
    EXPECT_TRUE(model->marked().empty());
    EXPECT_TRUE(drag.empty());

    // A click on a picture of the group, without moving, picks that picture alone.
    model->setMarked({id(61), id(62)});
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, middleOf(62).toPoint());
    EXPECT_TRUE(model->marked().empty());
    EXPECT_EQ(model->selection(), id(62));
}

// Each floating picture of a group is an item of its own: with the two picked
// pictures far apart, a drag step repaints their old and new places and not
// the board between them, and the window after each repainted step is what a
// fresh drawing shows, during the drag and after the drop.
TEST_F(PictureTileTest, AGroupSpreadFarApartRepaintsOnlyItsPictures) {
    model->sections().placeSection(id(52), Rect(1500, 900, 600, 400), false, id(1));
    model->setZoom(0.5);
    model->setCamera({1100, 750});
    model->setMarked({id(61), id(64)});
    settle();
    // The pictures' copies in: one landing between a step's repaint and the
    // comparison would be drawn only by the fresh drawing.
    ASSERT_TRUE(waitFor([&] { return tile(64) != nullptr && canvas->boardScene().covers().pending() == 0; }));
    settle();
    // Between the two pictures, on empty board: never repainted by a step.
    const QPoint between = canvas->mapFromScene((tile(61)->sceneBoundingRect().center() + tile(64)->sceneBoundingRect().center()) / 2);
    QRegion painted;
    struct Painted : QObject {
        QRegion* region;
        explicit Painted(QRegion* r) : region(r) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) *region += static_cast<QPaintEvent*>(event)->region();
            return false;
        }
    } watch(&painted);
    canvas->viewport()->installEventFilter(&watch);
    const QPointF press = middleOf(61);
    send(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step) {
        SCOPED_TRACE(step);
        send(QEvent::MouseMove, press + QPointF(14, 9) * step, Qt::NoButton, Qt::LeftButton);
        settle();
        ASSERT_EQ(canvas->boardScene().ghost()->floating().size(), 2u);
        EXPECT_FALSE(painted.isEmpty());
        EXPECT_FALSE(painted.contains(between));
        EXPECT_EQ(unlikeAFreshDrawing(*canvas), 0);
        painted = QRegion();
    }
    send(QEvent::MouseButtonRelease, press + QPointF(56, 36), Qt::LeftButton, Qt::NoButton);
    settle();
    canvas->viewport()->removeEventFilter(&watch);
    EXPECT_TRUE(canvas->boardScene().ghost()->floating().empty());
    EXPECT_EQ(unlikeAFreshDrawing(*canvas), 0);
}

// A picture lifted out of its tile leaves the tile faded, drawn the same
// whether the zoom moves (the tiles drawn straight onto the view) or rests
// (drawn from pictures of themselves): when the zoom comes to rest under a
// drag, nothing is repainted, and the faded tiles must still look as a fresh
// drawing shows them.
TEST_F(PictureTileTest, AFadedTileLooksTheSameWhenTheZoomComesToRest) {
    model->sections().placeSection(id(52), Rect(1500, 900, 600, 400), false, id(1));
    model->setZoom(0.5);
    model->setCamera({1100, 750});
    model->setMarked({id(61), id(64)});
    ASSERT_TRUE(waitFor([&] { return canvas->atRest() && canvas->boardScene().covers().pending() == 0; }));
    settle();
    // The zoom moving, as the canvas has it then.
    canvas->boardScene().setCaching(false);
    const QPointF press = middleOf(61), to = press + QPointF(30, 20);
    send(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    settle();
    ASSERT_TRUE(tile(61)->lifted());
    ASSERT_TRUE(tile(64)->lifted());
    EXPECT_EQ(unlikeAFreshDrawing(*canvas), 0);
    // The zoom at rest.
    canvas->boardScene().setCaching(true);
    settle();
    EXPECT_EQ(unlikeAFreshDrawing(*canvas), 0);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    settle();
    EXPECT_FALSE(tile(61)->lifted());
}

// A lone picture floats 1.04 times its size with a shadow of radius 24, a
// group's picture 1.025 times with radius 22; both shadows fall 14 below.
TEST_F(PictureTileTest, TheFloatingPicturesReachAsFarAsTheirShadows) {
    DragState& drag = canvas->boardScene().dragState();
    const PictureGhost& ghost = *canvas->boardScene().ghost();
    const MediaItem item = tile(61)->item();
    drag.setPicture(PictureDrag{item, Point{500, 500}, QSizeF(100, 50)});
    EXPECT_EQ(ghost.reach(), QRectF(QPointF(500 - 52 - 24, 500 - 26 - 24), QPointF(500 + 52 + 24, 500 + 26 + 24 + 14)));
    drag.setPicture(std::nullopt);
    drag.setGroupPictures({GroupPicture{item, QRectF(0, 0, 100, 50)}});
    drag.setGroup(QSizeF(10, 20));
    const QRectF grown(10 - 1.25, 20 - 0.625, 102.5, 51.25);
    EXPECT_EQ(ghost.reach(), grown.adjusted(-22, -22, 22, 22 + 14));
    drag.setGroupPictures({});
    drag.setGroup(QSizeF(0, 0));
    EXPECT_TRUE(ghost.reach().isEmpty());
    EXPECT_TRUE(drag.empty());
}

TEST_F(PictureTileTest, ADraggedTileCarriesItsStoredFile) {
    const Seen seen = dragPicture(61, {1000, 500});
    EXPECT_EQ(seen.text, QStringLiteral("veskar-wendle-item:") + id(61).toString(QUuid::WithoutBraces));
    ASSERT_EQ(seen.urls.size(), 1);
    const QString stored = model->storage()->url(shown().free.front().media->file);
    EXPECT_EQ(seen.urls.front(), QUrl::fromLocalFile(stored));
    EXPECT_TRUE(QFile::exists(stored));

    // What an outside target reads of it: the file, once, and the picture.
    QMimeData twice;
    twice.setUrls({seen.urls.front(), QUrl::fromLocalFile(stored + QStringLiteral("/../") + QFileInfo(stored).fileName()),
                   QUrl(QStringLiteral("https://example.com/a.jpg"))});
    twice.setText(seen.text);
    const DroppedItems read = DropReader::readDroppedFiles(twice);
    EXPECT_EQ(read.urls, QList<QUrl>{QUrl::fromLocalFile(stored)});
    EXPECT_EQ(read.picture, id(61));
    QMimeData malformed;
    malformed.setText(QStringLiteral("veskar-wendle-item:not-a-uuid"));
    EXPECT_TRUE(DropReader::readDroppedFiles(malformed).empty());
}

TEST_F(PictureTileTest, FilesDroppedOnATile) {
    const QString movie = dir.filePath(QStringLiteral("clip.mov"));
    const QString photo = dir.filePath(QStringLiteral("still.png"));
    const QString pdf = dir.filePath(QStringLiteral("notes.pdf"));
    for (const QString& path : {movie, pdf}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("bytes");
    }
    QImage still(80, 40, QImage::Format_RGB32);
    still.fill(Qt::darkRed);
    ASSERT_TRUE(still.save(photo));
    const auto drop = [&](const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        dropAt(canvas->viewport(), data, middleOf(62));
        settle();
    };
    const QString file = shown().sections[0].items[1].file;
    // A movie with an image: a video job, the picture kept.
    drop({QUrl::fromLocalFile(photo), QUrl::fromLocalFile(movie)});
    EXPECT_EQ(calls->names, QStringList{QStringLiteral("startVideo clip.mov hero")});
    EXPECT_EQ(shown().sections[0].items[1].file, file);
    // A document alone changes nothing.
    drop({QUrl::fromLocalFile(pdf)});
    EXPECT_FALSE(model->canUndo());
    // A photo replaces the picture in its place.
    drop({QUrl::fromLocalFile(photo)});
    ASSERT_TRUE(waitFor([&] { return shown().sections[0].items[1].file != file; }));
    EXPECT_EQ(shown().sections[0].items[1].id, id(62));
    EXPECT_DOUBLE_EQ(shown().sections[0].items[1].aspect, 2);
    // Image bytes without a file join the tile's section.
    QMimeData bytes;
    bytes.setImageData(still);
    dropAt(canvas->viewport(), bytes, middleOf(64));
    ASSERT_TRUE(waitFor([&] { return shown().sections[1].items.size() == 2; }));
}

TEST_F(PictureTileTest, TheRemoveButtonShowsWhileHoveredAndTakesThePictureOut) {
    PictureTile* t = tile(63);
    QGraphicsSceneHoverEvent enter(QEvent::GraphicsSceneHoverEnter);
    canvas->boardScene().sendEvent(t, &enter);
    ASSERT_TRUE(t->hovering());
    const QPointF button = canvas->mapFromScene(t->mapToScene(t->removeButton().center()));
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, button.toPoint());
    EXPECT_EQ(pictures(0), (std::vector<QUuid>{id(61), id(62)}));
    model->undo();
    EXPECT_EQ(pictures(0), (std::vector<QUuid>{id(61), id(62), id(63)}));
}

// A board drawn for paper without its pictures read ahead reads none on the
// GUI thread, a moving picture's first frame neither: each comes from the
// picture pool, and its tile goes without it until then.
TEST_F(PictureTileTest, PaperWithoutPicturesReadAheadReadsThemOnThePool) {
    setPicture(62, [](MediaItem& m) { m.isLoop = true; });
    const MediaItem loop = shown().sections[0].items[1];
    ASSERT_TRUE(loop.isLoop);
    QSemaphore release;
    std::atomic<int> reads = 0;
    model->pictures().setReadHold([&](const QString& name) {
        if (name != loop.file) return;
        ++reads;
        release.acquire();
    });
    // The pool's read is let go whatever the test comes to.
    const std::shared_ptr<void> letGo(nullptr, [&](void*) { release.release(100); });
    BoardScene& scene = canvas->boardScene();
    scene.setPrinting(VideoStills());
    const QRectF spot(0, 0, 120, 80);
    EXPECT_TRUE(scene.shotPictures()(loop, spot, 1).isNull()) << "read here while the pool's read waits";
    ASSERT_TRUE(waitFor([&] { return reads == 1; }));
    release.release();
    ASSERT_TRUE(waitFor([&] { return !scene.shotPictures()(loop, spot, 1).isNull(); }));
    EXPECT_EQ(reads, 1);
    scene.setPrinting(std::nullopt);
}

// Pictures marked by Shift-clicks, none picked alone: the Menu key opens the
// menu a secondary click on one of them opens.
TEST_F(PictureTileTest, TheMenuKeyOnMarkedPicturesOpensTheirMenu) {
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, Qt::ShiftModifier, middleOf(62).toPoint());
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, Qt::ShiftModifier, middleOf(64).toPoint());
    ASSERT_EQ(model->marked(), (std::set<QUuid>{id(62), id(64)}));
    ASSERT_FALSE(model->selection());
    const QStringList expected = menuTexts(62);
    ASSERT_FALSE(expected.isEmpty());
    canvas->activateWindow();
    canvas->setFocus();
    QTest::keyClick(canvas.get(), Qt::Key_Menu);
    ASSERT_TRUE(waitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QStringList shown;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) shown << a->text();
    menu->close();
    settle();
    EXPECT_EQ(shown, expected);
}

// A picture near the bottom left corner of a window that fills the screen:
// its caption field opens over the picture, inside the screen, rather than
// below the screen's edge where what is typed cannot be seen.
TEST_F(PictureTileTest, TheCaptionFieldOfAPictureByTheScreensEdgeStaysOnTheScreen) {
    const QRect screen = canvas->screen()->availableGeometry();
    canvas->setGeometry(screen);
    settle();
    const QRectF picture = tile(64)->sceneBoundingRect();
    const QSize port = canvas->viewport()->size();
    // The picture's bottom left corner 10 points inside the canvas's.
    model->setCamera({picture.left() - 10 + port.width() / 2.0, picture.bottom() + 10 - port.height() / 2.0});
    settle();
    const QRect onScreen(canvas->viewport()->mapToGlobal(canvas->mapFromScene(picture).boundingRect().topLeft()),
                      picture.size().toSize());
    ASSERT_TRUE(screen.contains(onScreen.bottomLeft())) << "the picture's corner shows";
    canvas->openCaption(id(64));
    CaptionPopup* popup = canvas->captionPopup();
    ASSERT_TRUE(popup && popup->isVisible());
    const QRect put = popup->geometry();
    EXPECT_TRUE(screen.contains(put)) << put.x() << "," << put.y();
    // (This platform shows a window a pixel or two aside of where it is put.)
    EXPECT_LE(put.bottom(), onScreen.top() + 2) << "above the picture, as there is no room under it";
    QTest::keyClicks(popup->field(), QStringLiteral("Quay"));
    QTest::keyClick(popup->field(), Qt::Key_Return);
    settle();
    EXPECT_EQ(shown().sections[1].items[0].caption.value_or(QString()), QStringLiteral("Quay"));
}

// A keyboard user reaches each picture of a section with Tab, after the
// section's title strip and in the section's order, and back with Shift+Tab;
// a picture so reached is picked as a click picks it, and the menu key then
// opens its menu, whose "Crop and turn…" opens the sheet for that picture.
TEST_F(PictureTileTest, TabReachesEachPictureAndTheMenuKeyOpensItsMenu) {
    TileHooks hooks;
    hooks.cropPicture = [&](const QUuid& picture, const QUuid& board) { model->pictures().cropPicture(picture, board); };
    canvas->setTileHooks(hooks);
    canvas->activateWindow();
    canvas->setFocus();
    settle();
    const auto key = [&](Qt::Key k, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(canvas.get(), k, mods);
        settle();
    };
    key(Qt::Key_Tab);
    EXPECT_EQ(model->pickedSection(), id(51));
    for (int n : {61, 62, 63}) {
        key(Qt::Key_Tab);
        EXPECT_EQ(model->selection(), id(n));
        EXPECT_TRUE(tile(n)->look().picked) << n;
    }
    key(Qt::Key_Tab);
    EXPECT_EQ(model->pickedSection(), id(52));
    EXPECT_FALSE(model->selection());
    key(Qt::Key_Tab);
    EXPECT_EQ(model->selection(), id(64));
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(model->pickedSection(), id(52));
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(model->selection(), id(63));

    key(Qt::Key_Menu);
    ASSERT_TRUE(waitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QAction* crop = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == TileWords::cropAndTurn()) crop = a;
    ASSERT_NE(crop, nullptr);
    menu->setActiveAction(crop);
    QTest::keyClick(menu, Qt::Key_Return);
    settle();
    ASSERT_TRUE(model->pictures().cropJob());
    EXPECT_EQ(model->pictures().cropJob()->picture, id(63));
}
