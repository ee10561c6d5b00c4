#pragma once
#include "WendleModel/WendleModel.h"
#include "WendleUI/Host/PlanningHost.h"
#include "Support/ScriptedFrames.h"

#include <QColor>
#include <QGraphicsView>
#include <QPixmap>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAbstractButton;
class QImage;
class QLabel;
class QAbstractScrollArea;
class QWidget;

namespace wendle {
class BoardCanvas;
}

namespace PlanningFixture {

// What the views started: each video job the model starts is recorded as
// "startVideo <file> <hero|board>".
struct Calls {
    QStringList names;
};

// A board with a fixed id made from `n`.
wendle::Board board(int n, const QString& title, wendle::LayoutKind layout = wendle::LayoutKind::production);
QUuid id(int n);
// The undo steps the project of board `n` keeps (0 while nothing has changed in it).
std::size_t undoSteps(const wendle::WendleModel& model, int n);

// How many pixels of the view's viewport, as its window shows them (repainted
// step by step), are unlike a fresh drawing of the whole viewport; -1 when
// the two differ in size.
int unlikeAFreshDrawing(QAbstractScrollArea& view);

// A JPEG cut off before its size: bytes that hold no picture that can be drawn.
QByteArray cutJpeg();

// Where a line of dark words drawn on a light ground in `line` was cut with
// "…": its three dots sit on the baseline at one end, where a letter would
// reach well above it. Both false when the line has no ink or was not cut.
struct ElidedEnds {
    bool left = false;
    bool right = false;
};
ElidedEnds elidedEnds(const QImage& line);
// How many pixels of `area` in `image` are plainly unlike its top-left one
// (JPEG's small shifts aside): 0 for a bare ground.
int markedIn(const QImage& image, const QRect& area);
// Titles too long for a card's line, one read left to right and one right to left.
struct LongTitle {
    const char* name;
    QString title;
    bool rightToLeft;
};
std::vector<LongTitle> longTitlesBothWays();

// Markup naming a picture 600 pixels tall, written into `folder`: words that
// read it as markup lay the picture out, words shown as typed stay one line.
QString markupNamingAPicture(const QString& folder);

// The open box asks `question` whole: the label that says it, its line
// breaks aside, is as wide as it needs, and the box fits the screen.
::testing::AssertionResult asksWhole(const QWidget& box, const QString& question);
// The box lies within its screen, each of its buttons in reach there.
::testing::AssertionResult onTheScreen(const QWidget& box);
// A name of one long word (a pasted address), and one as long as a pasted page.
struct LongName {
    const char* what;
    QString text;
    bool cut;
};
const std::vector<LongName>& longNames();
// The box asks `before` + the name + `after` on the screen with its buttons in
// reach: the name whole, though broken across lines where it must be, or,
// when it is to be cut, its start and a mark.
::testing::AssertionResult asksAboutLongName(const QWidget& box, const QString& question, const QString& before,
                                             const LongName& name, const QString& after);

// The word-wrapped label's text as it wraps it: every line within the label,
// and the label within `top` (its right edge at most top's width).
::testing::AssertionResult wrapsWithin(const QLabel& label, const QWidget& top);

// A tooltip's text as a tooltip shows it: read as markup when it looks like some.
QString tipAsShown(const QString& tip);

// The colour of the most opaque pixel of the button's symbol, made opaque.
QRgb symbolInk(const QAbstractButton& button);
// The same of a symbol drawn on its own.
QRgb pixmapInk(const QPixmap& pixmap);
// The widget's palette with `ink` for its buttons' text.
void setButtonInk(QWidget& widget, const QColor& ink);

// Words dragged from another program (no source here) and let go in the middle
// of `target` (an editor, or a text edit's viewport) with the actions offered
// and the keys held (Shift proposes a move): the action the drop told that
// program, or none when it was refused.
Qt::DropAction dropWordsFromAnotherProgram(QWidget& target, const QString& words, Qt::DropActions offered,
                                           Qt::KeyboardModifiers keys);

// A real store in a temporary folder and a model over it; the boards given
// are stored before the model reads them.
class PlanningTest : public ::testing::Test {
protected:
    void SetUp() override;
    wendle::WendleModel& makeModel(const std::vector<wendle::Board>& boards = {});
    // Before makeModel: the model's time stands still at this moment, so that
    // keys typed or a colour dragged merge into one undo step however slowly
    // a loaded machine delivers them.
    void standTheModelsTimeStill();
    // A clock for the model that the test moves by hand: its time, and the wakes
    // asked of it, which only the test calls.
    struct DrivenClock {
        Date now;
        std::vector<std::pair<double, std::function<void()>>> wakes;
        // The first wake asked for `seconds` on (none: an empty function).
        std::function<void()> wakeAfter(double seconds) const;
    };
    // Before makeModel: the model runs on a hand clock, from `at`.
    DrivenClock& driveTheModelsClock(Date at);
    // Spins the event loop until `done` or 30 s passed.
    static bool waitFor(const std::function<bool()>& done);
    // Lets queued work (presentations, layouts) run.
    static void settle();
    // The colour panel has the keyboard (its window active, one of its
    // controls focused); Esc hides it and gives the keyboard back to `back`.
    static ::testing::AssertionResult panelKeepsTheKeyboardTillEsc(QWidget& panel, QWidget& back);
    // Whether the screen sampler can pick here, once the bus answered; the
    // views that asked before have their answer too.
    static bool screenSamplerAnswers();
    // The copy the picture is drawn from in a box of this many device pixels,
    // once its stored size has been read (on the picture pool).
    std::optional<wendle::PictureCopy> measuredCopy(const wendle::MediaItem& item, QSizeF box) const;
    // Shows a widget at a size, offscreen, and waits until it is exposed.
    static void showAt(QWidget& widget, QSize size);
    // Another window is made active, then `window` again: the keyboard goes
    // away with the window and comes back with it.
    static ::testing::AssertionResult awayAndBack(QWidget& window);
    // A left click on a view at a point of its scene, then settles.
    static void clickInScene(QGraphicsView& view, QPointF scenePoint);
    // A left-button drag across the viewport in four moves, then let go there;
    // `held` is called after each move, the button still down.
    static void dragInViewport(QGraphicsView& view, QPointF from, QPointF to, const std::function<void()>& held = {});
    // The model over `board` and a canvas showing it in a window of its own
    // at `size`, the window active and the canvas with the keyboard; none
    // when the window never became active.
    std::unique_ptr<wendle::BoardCanvas> openOnCanvas(const wendle::Board& board, QSize size);

    QTemporaryDir dir;
    std::shared_ptr<Calls> calls = std::make_shared<Calls>();
    std::unique_ptr<wendle::WendleModel> model;
    // The movie facts the model reads: what a test scripts, else unreadable.
    std::shared_ptr<TestFrames::ScriptedFrames> frames = std::make_shared<TestFrames::ScriptedFrames>();
    // What the shell gives the views: nothing here.
    wendle::PlanningHost host;
    // The key for moving boards (none: the one this computer keeps), and how often it was asked:
    // the first step of every look for boards from the other computer.
    std::function<std::optional<wendle::HandoffLock>()> handoffLock;
    std::shared_ptr<std::atomic<int>> keyAsked = std::make_shared<std::atomic<int>>(0);
    // The share service the model is made with; none: the configured one.
    std::function<wendle::ShareServer()> shareServer;
    // The writer the model is made with; none: the server on this computer
    // that writer.ini in `dir` names.
    std::shared_ptr<wendle::WritingService> writer;
    // The clock the model is made with; none: the computer's time and the model's timers.
    wendle::PlanningClock modelClock;
};

}  // namespace PlanningFixture
