/*
 * Drives a HomeView over a model from the PlanningTest fixture with clicks, keys and drag events
 * sent by code, then reads the result mostly from the model: its projects, screen, new-project
 * draft, video job and problem text. What the model holds decides which page is tested, as no
 * boards bring up the starter and a project or a waiting board brings up the projects page. Some
 * results are ready at once, while others arrive after background work and are polled with
 * waitFor(). A test that loops over cases builds a new model and view for each, or clears the
 * draft or problem in between, so that one case can't pass on what another left.
 */
#include "PlanningFixture.h"

#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleUI/HomeView/HomeView.h"
#include "WendleUI/HomeView/HomeWords.h"
#include "WendleUI/HomeView/ProjectGrid.h"
#include "WendleUI/HomeView/ProjectsPage.h"
#include "WendleUI/HomeView/StarterChoice.h"
#include "WendleUI/HomeView/StarterPage.h"

#include <QDragEnterEvent>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using namespace wendle;
using namespace PlanningFixture;

namespace {

// Adds drag and file helpers to PlanningTest. Files are written under the fixture's dir, so two
// files of the same name in one test would overwrite each other.
class HomeViewTest : public PlanningTest {
protected:
    // Drags the places over a widget and drops them there, as the file manager does.
    static bool drop(QWidget* target, const QList<QUrl>& urls) {
        // Both events hold only a pointer to this data, so it has to outlive the two sendEvent()
        // calls. They deliver synchronously, which is also why the accepted flags can be read
        // straight after.
        QMimeData data;
        data.setUrls(urls);
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        // Qt drops only on a target that took the drag when it entered, so a refused enter ends
        // the gesture here. False therefore means refused at either step, and callers can't tell
        // which.
        if (!enter.isAccepted()) return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropped);
        return dropped.isAccepted();
    }
    // Returns the path with the bytes already on disk: the QFile closes and flushes as the
    // function ends. The default bytes are the signature a ZIP file starts with.
    QString makeFile(const QString& name, const QByteArray& bytes = "PK\x03\x04") const {
        const QString path = dir.path() + u'/' + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Needs ffmpeg on the PATH. It writes half a second of a test picture at 10 frames a second,
    // so about 5 frames of 64x36, which is 16:9. The -y lets it overwrite an earlier file instead
    // of stopping to ask.
    QString makeMovie() const {
        const QString path = dir.path() + QStringLiteral("/Hero take.mov");
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"), {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                                "testsrc=size=64x36:rate=10", "-t", "0.5", "-pix_fmt", "yuv420p", path});
        EXPECT_TRUE(ffmpeg.waitForFinished(30000));
        EXPECT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
        return path;
    }
};

TEST_F(HomeViewTest, TheStarterOffersThreeWaysToBegin) {
    WendleModel& m = makeModel();
    HomeView home(m, host);
    showAt(home, {850, 680});
    ASSERT_TRUE(home.showsStarter());
    EXPECT_TRUE(waitFor([&] { return keyAsked->load() >= 1; })) << "it looks for boards from the other computer";
    StarterPage& starter = *home.starter();

    // "Pick a layout", clicked or pressed with Return, asks for the new-project sheet on Production, with no name.
    for (const bool keyboard : {false, true}) {
        if (keyboard) {
            starter.choice(0)->setFocus();
            QTest::keyClick(starter.choice(0), Qt::Key_Return);
        } else {
            QTest::mouseClick(starter.choice(0), Qt::LeftButton);
        }
        // Asserted rather than expected, because the lines after it dereference the optional
        // draft.
        ASSERT_TRUE(m.layouts().newProject()) << keyboard;
        EXPECT_EQ(m.layouts().newProject()->name, QString());
        EXPECT_EQ(m.layouts().newProject()->layout, LayoutKind::production);
        EXPECT_FALSE(m.layouts().newProject()->saved);
        // Clears the draft the mouse made, so the second pass passes only if Return makes one of
        // its own.
        m.layouts().setNewProject(std::nullopt);
    }

    // "Drop a hero video" clicked asks for a movie; cancelled, nothing is made.
    int asked = 0;
    // The lambda captures the counter by reference and stays with the starter, so the counter has
    // to live as long as a click could still call it.
    starter.setMovieChooser([&] {
        ++asked;
        return QString();
    });
    QTest::mouseClick(starter.choice(1), Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(m.boards().empty());
    EXPECT_FALSE(m.layouts().newProject());

    // "Blank board", reached with the keyboard, makes a blank untitled board and opens it.
    starter.choice(2)->setFocus();
    QTest::keyClick(starter.choice(2), Qt::Key_Space);
    // front() of an empty list is undefined, so the count has to hold before the board is read.
    ASSERT_EQ(m.projects().size(), 1u);
    const Board& made = *m.projects().front();
    EXPECT_EQ(made.layout, LayoutKind::blank);
    EXPECT_EQ(made.title, QString());
    EXPECT_EQ(made.client, QString());
    EXPECT_EQ(m.screen(), WendleModel::Screen::board(made.id));
    EXPECT_EQ(m.tab(), WendleModel::BoardTab::board);
    settle();
    EXPECT_FALSE(home.showsStarter());
}

TEST_F(HomeViewTest, TheProjectsPageCountsProjectsOnly) {
    const std::pair<int, const char*> cases[] = {{1, "1 project"}, {12, "12 projects"}};
    for (const auto& [count, text] : cases) {
        std::vector<Board> boards;
        // Numbers start at 1, so id(1), the sub-board's parent below, exists in both cases. The
        // sub-board's 100 stays clear of the 12 used at most.
        for (int i = 0; i < count; ++i) boards.push_back(board(i + 1, QStringLiteral("Board %1").arg(i + 1)));
        // A sub-board is never counted nor given a card.
        Board inside = board(100, QStringLiteral("Inside"));
        // The parent is what makes this a sub-board. With 12 projects the model holds 13 boards,
        // yet the text and the grid must both stay at 12.
        inside.parent = id(1);
        boards.push_back(inside);
        WendleModel& m = makeModel(boards);
        HomeView home(m, host);
        showAt(home, {850, 680});
        EXPECT_FALSE(home.showsStarter());
        EXPECT_EQ(home.projectsPage()->countText(), QLatin1String(text));
        EXPECT_EQ(home.projectsPage()->grid()->model()->rowCount(), count);
    }
    // Zero is asked of the wording directly, because a home without boards shows the starter and
    // not this page.
    EXPECT_EQ(HomeWords::projectCount(0), QStringLiteral("0 projects"));
}

TEST_F(HomeViewTest, ABoardWaitingFromTheOtherComputerKeepsTheProjectsPage) {
    WendleModel& m = makeModel();
    HomeView home(m, host);
    showAt(home, {850, 680});
    // The look has to be over before boards are set by hand below, or its own answer could still
    // come in and replace them.
    ASSERT_TRUE(waitFor([&] { return !m.handoff().checkingOtherMac(); }));  // the look on showing
    EXPECT_TRUE(home.showsStarter());
    // The waiting board is not one of the model's projects, so the page stays up while its count
    // remains 0.
    m.handoff().setWaitingBoards({{id(7), QStringLiteral("Away"), 100, Date::now()}});
    EXPECT_FALSE(home.showsStarter());
    EXPECT_EQ(home.projectsPage()->countText(), QStringLiteral("0 projects"));
}

TEST_F(HomeViewTest, NewProjectAsksForTheSheet) {
    WendleModel& m = makeModel({board(1, QStringLiteral("One"))});
    HomeView home(m, host);
    showAt(home, {850, 680});
    // The view stands here without a root view, so no sheet is presented; the request is read as
    // the draft the click leaves in the model.
    QTest::mouseClick(home.projectsPage()->newProjectButton(), Qt::LeftButton);
    ASSERT_TRUE(m.layouts().newProject());
    EXPECT_EQ(m.layouts().newProject()->layout, LayoutKind::production);
}

TEST_F(HomeViewTest, AMovieDroppedOrChosenStartsAProductionBoardThatOneUndoRemoves) {
    const QString movie = makeMovie();
    // The facts are scripted by file name and have to be in place before the drop, which starts
    // the reading. They agree with the file itself: 0.5 seconds and 64/36 = 16/9.
    frames->script(QStringLiteral("Hero take.mov"), TestFrames::ScriptedFrames::facts(0.5, 16.0 / 9));
    // Dropped on the starter's hero choice or the projects page, or chosen from the hero choice with the keyboard.
    struct Way {
        const char* name;
        // The first flag picks the page, by way of an empty or a filled model. The second picks
        // the chooser and keyboard over a drop.
        bool starter, chosen;
    };
    for (const Way way : {Way{"dropped on the starter", true, false}, Way{"dropped on the projects page", false, false},
                          Way{"chosen on the starter", true, true}}) {
        SCOPED_TRACE(way.name);
        calls->names.clear();
        WendleModel& m =
            makeModel(way.starter ? std::vector<Board>{} : std::vector<Board>{board(1, QStringLiteral("One"))});
        HomeView home(m, host);
        showAt(home, {850, 680});
        const std::size_t before = m.projects().size();
        if (way.chosen) {
            StarterChoice* hero = home.starter()->choice(1);
            // Set before the key press, because the press is what asks it for the movie.
            home.starter()->setMovieChooser([&] { return movie; });
            hero->setFocus();
            QTest::keyClick(hero, Qt::Key_Space);
        } else {
            // The grid is an item view, and those receive their drags through the viewport, so the
            // events go there and not to the grid itself.
            QWidget* target = way.starter ? static_cast<QWidget*>(home.starter()->choice(1))
                                      : home.projectsPage()->grid()->viewport();
            EXPECT_TRUE(drop(target, {QUrl::fromLocalFile(movie)}));
        }
        ASSERT_EQ(m.projects().size(), before + 1);
        // The newest project comes first, so the new board is at the front even when "One" was
        // there before it.
        const Board& made = *m.projects().front();
        EXPECT_EQ(made.layout, LayoutKind::production);
        EXPECT_EQ(made.title, QString());
        EXPECT_EQ(m.screen(), WendleModel::Screen::board(made.id));
        // The movie's own video job, its facts read off the GUI thread by the scripted extractor.
        ASSERT_TRUE(m.videos().video());
        EXPECT_EQ(m.videos().video()->url, movie);
        EXPECT_EQ(m.videos().video()->boardID, made.id);
        EXPECT_EQ(m.videos().video()->place, VideoPlace::hero);
        // The job exists as soon as the drop is over, but its facts come later from another
        // thread, so they are waited for before they are read.
        ASSERT_TRUE(waitFor([&] { return m.videos().video()->info.has_value(); }));
        EXPECT_DOUBLE_EQ(m.videos().video()->info->duration, 0.5);
        m.videos().setVideo(std::nullopt);
        m.setScreen(WendleModel::Screen::home());
        // One step has to remove the board and all that came with it: from 1 project back to 0 on
        // the starter, from 2 back to 1 on the projects page.
        m.undo();
        EXPECT_EQ(m.projects().size(), before);
    }
}

TEST_F(HomeViewTest, ADropWithNothingToTakeMakesNoBoardAndSaysWhy) {
    const QString zip = makeFile(QStringLiteral("Footage.zip"));
    struct Case {
        QList<QUrl> urls;
        // Left empty where only the start of the message is checked, as the loop does for the web
        // link.
        QString problem;
    };
    const Case cases[] = {
        {{QUrl::fromLocalFile(zip)}, QStringLiteral("Drop a video (MP4 or MOV), photos, or a brief (PDF, Word or text).")},
        {{QUrl(QStringLiteral("https://example.com/reference"))}, QString()},
    };
    WendleModel& m = makeModel({board(1, QStringLiteral("One"))});
    HomeView home(m, host);
    showAt(home, {850, 680});
    for (const Case& c : cases) {
        // Clears the last case's message, so each case has to set its own.
        m.setProblem(std::nullopt);
        // The refusal and the reason go together: the drop is not accepted, yet a problem must be
        // set by the time the call returns.
        EXPECT_FALSE(drop(home.projectsPage()->grid()->viewport(), c.urls));
        EXPECT_EQ(m.projects().size(), 1u);
        EXPECT_EQ(m.screen(), WendleModel::Screen::home());
        ASSERT_TRUE(m.problem());
        if (c.problem.isEmpty()) {
            EXPECT_TRUE(m.problem()->startsWith(QStringLiteral("That's a web link."))) << m.problem()->toStdString();
        } else {
            EXPECT_EQ(*m.problem(), c.problem);
        }
    }
}

// A drop whose files cannot be used (a damaged photo, a document that is
// gone, a movie that cannot be opened, once its sheet is closed) leaves no
// empty board behind and no undo step of it: the home screen comes back and
// the reason stays said. A photo that reads keeps its board.
TEST_F(HomeViewTest, ADropWhoseFilesCannotBeReadLeavesNoBoard) {
    // The name and the first two bytes are those of a JPEG, but no picture follows, so the file
    // fails only when it is decoded.
    const QString damaged = makeFile(QStringLiteral("Reference.jpg"), QByteArray("\xFF\xD8 not a picture at all"));
    const QString gone = dir.path() + QStringLiteral("/Brief.pdf");
    const QString broken = makeFile(QStringLiteral("Broken take.mov"), QByteArray("not a movie"));
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString good = dir.path() + QStringLiteral("/Good.png");
    // Without this file the "photo that reads" would be one more missing file, so the test stops
    // here if it can't be written.
    ASSERT_TRUE(picture.save(good));
    struct Case {
        const char* name;
        QString file;
        // The first flag marks a failure that is reported on the video job instead of as a
        // problem; the second marks the case whose board must stay.
        bool movie, kept;
    };
    const Case cases[] = {
        {"a damaged photo", damaged, false, false},
        {"a document that is gone", gone, false, false},
        {"a movie that cannot be opened", broken, true, false},
        {"a photo that reads", good, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WendleModel& m = makeModel({board(1, QStringLiteral("One"))});
        HomeView home(m, host);
        showAt(home, {850, 680});
        // All four drops are accepted, the bad ones too: the board is made first and the file is
        // found unusable only afterwards.
        EXPECT_TRUE(drop(home.projectsPage()->grid()->viewport(), {QUrl::fromLocalFile(c.file)}));
        ASSERT_EQ(m.projects().size(), 2u);
        // The id is copied instead of keeping a reference to the board, because in three of the
        // four cases the board is about to disappear.
        const QUuid made = m.projects().front()->id;
        EXPECT_EQ(m.screen(), WendleModel::Screen::board(made));
        if (c.movie) {
            // A movie that fails keeps its board for as long as the job is there to explain it.
            // Clearing the job, as closing its sheet would, is what lets the board go.
            ASSERT_TRUE(waitFor([&] { return m.videos().video() && m.videos().video()->failed.has_value(); }));
            EXPECT_TRUE(m.board(made)) << "the sheet says why over the board";
            m.videos().setVideo(std::nullopt);
        }
        if (c.kept) {
            // That the board exists proves nothing yet, since it does so right after each drop.
            // The photo arriving in it shows that the file was read.
            ASSERT_TRUE(waitFor([&] { return m.board(made) && !m.board(made)->allMedia().empty(); }));
            EXPECT_EQ(m.screen(), WendleModel::Screen::board(made));
            continue;
        }
        ASSERT_TRUE(waitFor([&] { return !m.board(made); }));
        EXPECT_EQ(m.projects().size(), 1u);
        EXPECT_EQ(m.screen(), WendleModel::Screen::home());
        // The movie's reason was said on its job, which is closed by now, so only the other two
        // have to leave a problem.
        if (!c.movie) {
            EXPECT_TRUE(m.problem()) << "the reason is said";
        }
        EXPECT_FALSE(m.canUndo()) << "no undo step brings the empty board back";
    }
}

TEST_F(HomeViewTest, OnlyTheHeroChoiceOfTheStarterTakesDropsAndLightsUp) {
    const QString movie = makeMovie();
    WendleModel& m = makeModel();
    HomeView home(m, host);
    showAt(home, {850, 680});
    StarterChoice* hero = home.starter()->choice(1);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(movie)});
    // Sent by hand and not through drop(), because the highlight has to be read between the enter
    // and the leave.
    QDragEnterEvent enter(hero->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(hero, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(hero->highlighted());
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(hero, &leave);
    EXPECT_FALSE(hero->highlighted());
    // The same movie the hero choice just accepted is refused here, so the refusal comes from the
    // target and not from the file.
    for (QWidget* other : {static_cast<QWidget*>(home.starter()->choice(0)), static_cast<QWidget*>(home.starter())}) {
        EXPECT_FALSE(drop(other, {QUrl::fromLocalFile(movie)}));
    }
    EXPECT_TRUE(m.boards().empty());
}

}  // namespace
