/*
 * Runs a real model and real widgets for tests and measures what they draw. The free functions
 * make inputs such as pictures, long names and boards, and turn pixels, labels and drops into
 * values or assertion results. The fixture gives a test a store folder in a temporary directory;
 * the test sets clocks and services on its fields first, and makeModel then hands them to a model
 * over that store. Events are sent straight to the widgets, after which settle runs work already
 * queued and waitFor waits for work that ends later.
 */
#include "PlanningFixture.h"
#include "Support/EncodedPictures.h"

#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Colours/ScreenSampler.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace wendle;

namespace PlanningFixture {

// A whole picture is encoded first and its first 40 bytes kept, so the data still opens with a
// JPEG's signature but breaks off soon after.
QByteArray cutJpeg() {
    return EncodedPictures::encoded(EncodedPictures::flat(400, 300, QColor(Qt::darkCyan).rgb()), "JPEG").left(40);
}

ElidedEnds elidedEnds(const QImage& line) {
    // The bounds start inside out, so the first dark pixel sets all four, and a line without ink
    // leaves right below left, which the early return catches.
    int left = line.width(), right = -1, top = line.height(), bottom = -1;
    const auto inked = [&](int x, int y) { return qGray(line.pixel(x, y)) < 128; };
    for (int y = 0; y < line.height(); ++y)
        for (int x = 0; x < line.width(); ++x)
            if (inked(x, y)) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    if (right < left) return {};
    // The highest ink in the columns from `from` to `to`.
    const auto highest = [&](int from, int to) {
        // Rows are scanned from the top, so the first dark pixel found is the highest. The columns
        // at left and right each hold ink, so both calls below find some.
        for (int y = 0; y < line.height(); ++y)
            for (int x = from; x <= to; ++x)
                if (inked(x, y)) return y;
        return line.height();
    };
    // With ink from y 4 to y 16 the middle is 10: an end whose highest ink is at 15 counts as
    // dots, one reaching up to 6 as a letter. The ends are four columns wide, clamped so that
    // narrower ink is not overrun.
    const int middle = (top + bottom) / 2;
    return {highest(left, std::min(left + 3, right)) > middle, highest(std::max(right - 3, left), right) > middle};
}

// The top-left pixel of the area serves as the ground, so it must be a bare one, and the area must
// lie within the image.
int markedIn(const QImage& image, const QRect& area) {
    const QColor ground = image.pixelColor(area.topLeft());
    int marked = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The differences of the three channels are added up: 20 in each makes 60 and is let
            // pass, 21 in one and 20 in the others makes 61 and counts.
            if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) + std::abs(c.blue() - ground.blue()) > 60) ++marked;
        }
    return marked;
}

std::vector<LongTitle> longTitlesBothWays() {
    return {
        {"English", QStringLiteral("Harbour launch film for the spring campaign with the whole crew"), false},
        {"Hebrew", QString::fromUtf8("לקוח גדול מאוד "
                                     "מאוד ארוך ויותר "
                                     "ויותר ויותר ויותר"),
         true},
    };
}

// The folder must exist already. A failed save is recorded as a test failure, but the markup is
// still returned, and a second call in the same folder writes over the first picture.
QString markupNamingAPicture(const QString& folder) {
    const QString file = QDir(folder).filePath(QStringLiteral("tall.png"));
    const QImage tall = EncodedPictures::flat(40, 600, QColor(Qt::red).rgb());
    EXPECT_TRUE(tall.save(file));
    return QStringLiteral("<img src=\"%1\">").arg(QUrl::fromLocalFile(file).toString());
}

QString tipAsShown(const QString& tip) {
    QTextDocument shown;
    // The same guess a label in automatic text format makes: "<b>Hi</b>" comes back as "Hi", while
    // "a < b" holds no tag and comes back as typed.
    if (Qt::mightBeRichText(tip)) shown.setHtml(tip);
    else shown.setPlainText(tip);
    return shown.toPlainText();
}

// The icon is drawn at the button's own icon size in its normal, off state, so the look of a
// disabled or checked button is not what is measured.
QRgb symbolInk(const QAbstractButton& button) { return pixmapInk(button.icon().pixmap(button.iconSize())); }

QRgb pixmapInk(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage();
    QColor most(Qt::transparent);
    // Soft edges are partly transparent, so the most opaque pixel gives the ink itself. Among
    // equals the first in reading order wins; a picture with nothing drawn in it gives black.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > most.alpha()) most = image.pixelColor(x, y);
    most.setAlpha(255);
    return most.rgb();
}

void setButtonInk(QWidget& widget, const QColor& ink) {
    QPalette p = widget.palette();
    // Without a colour group named, this sets the role for the active, inactive and disabled
    // states alike; the other roles keep their colours.
    p.setColor(QPalette::ButtonText, ink);
    widget.setPalette(p);
}

Qt::DropAction dropWordsFromAnotherProgram(QWidget& target, const QString& words, Qt::DropActions offered,
                                           Qt::KeyboardModifiers keys) {
    // The three events hold a pointer to this data and do not own it, so it has to outlive them.
    QMimeData data;
    data.setText(words);
    const QPoint at = target.rect().center();
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, keys);
    QApplication::sendEvent(&target, &enter);
    // A target that refuses the enter gets neither move nor drop, as in a real drag.
    if (!enter.isAccepted()) return Qt::IgnoreAction;
    QDragMoveEvent move(at, offered, &data, Qt::LeftButton, keys);
    QApplication::sendEvent(&target, &move);
    QDropEvent drop(QPointF(at), offered, &data, Qt::LeftButton, keys);
    QApplication::sendEvent(&target, &drop);
    // The action starts as the one proposed by the offered actions and the keys, and the target
    // may change it while handling the drop.
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

::testing::AssertionResult asksWhole(const QWidget& box, const QString& question) {
    for (const QLabel* label : box.findChildren<QLabel*>()) {
        // Line breaks are taken out of the label's text but not out of the question, so the
        // question must be passed without any. The first label that matches decides the result.
        if (QString(label->text()).remove(u'\n') != question) continue;
        if (label->sizeHint().width() > label->width())
            return ::testing::AssertionFailure() << "the question is cut at the box's edge: it needs "
                                                 << label->sizeHint().width() << " of " << label->width();
        if (box.frameGeometry().width() > box.screen()->availableGeometry().width())
            return ::testing::AssertionFailure() << "the box is wider than the screen: " << box.frameGeometry().width();
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no label says the question";
}

::testing::AssertionResult onTheScreen(const QWidget& box) {
    const QRect screen = box.screen()->availableGeometry();
    if (box.frameGeometry().width() > screen.width() || box.frameGeometry().height() > screen.height())
        return ::testing::AssertionFailure() << "the box is " << box.frameGeometry().width() << "x"
                                             << box.frameGeometry().height() << " on a screen of " << screen.width()
                                             << "x" << screen.height();
    // A button counts as in reach when its centre, in global coordinates, lies on the part of the
    // screen left free by panels and bars.
    for (const QPushButton* b : box.findChildren<QPushButton*>())
        if (!screen.contains(b->mapToGlobal(b->rect().center())))
            return ::testing::AssertionFailure() << "the button " << b->text().toStdString() << " is off the screen";
    return ::testing::AssertionSuccess();
}

// Built once, at the first call, and shared from then on. The first name is 260 characters without
// a space, the second 32 characters repeated 150 times, 4800 in all.
const std::vector<LongName>& longNames() {
    static const std::vector<LongName> names = {
        {"one long word", QStringLiteral("https://example.com/") + QString(240, QChar(u'w')), false},
        {"a page of words", QStringLiteral("Spring campaign for the harbour ").repeated(150), true},
    };
    return names;
}

::testing::AssertionResult asksAboutLongName(const QWidget& box, const QString& question, const QString& before,
                                             const LongName& name, const QString& after) {
    // A name to be kept whole is looked for in the box's labels; for one to be cut, the question
    // passed in is checked instead. Both then need the box on the screen.
    if (!name.cut) {
        if (auto whole = asksWhole(box, before + name.text + after); !whole) return whole;
    } else {
        const QString text = QString(question).remove(u'\n');
        // At least the first 40 characters of the name must stand before the ellipsis; how many
        // more are kept is left open.
        if (!text.startsWith(before + name.text.left(40)) || !text.endsWith(QChar(0x2026) + after))
            return ::testing::AssertionFailure() << "the question is not the name's start and a mark: "
                                                 << text.left(60).toStdString() << " ... " << text.right(60).toStdString();
    }
    return onTheScreen(box);
}

::testing::AssertionResult wrapsWithin(const QLabel& label, const QWidget& top) {
    // The label must be a descendant of top, or the same widget, for mapTo to work.
    if (const int right = label.mapTo(&top, label.rect().topRight()).x(); right > top.width())
        return ::testing::AssertionFailure() << "the label runs to " << right << " in " << top.width();
    const int width = label.contentsRect().width();
    QTextLayout layout(label.text(), label.font());
    QTextOption wrap;
    // Lines break between words only, so a word wider than the label runs over and shows up in its
    // line's natural width.
    wrap.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(wrap);
    layout.beginLayout();
    ::testing::AssertionResult out = ::testing::AssertionSuccess();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before the next line is created, as it decides how much text
        // this line takes.
        line.setLineWidth(width);
        // Half a pixel is allowed for fractional text widths: in 200, a line of 200.4 passes and
        // one of 200.6 fails. The first failure is kept, and the loop runs on so that the layout
        // is ended properly.
        if (line.naturalTextWidth() > width + 0.5 && out)
            out = ::testing::AssertionFailure() << "a line is " << line.naturalTextWidth() << " wide in " << width << ": "
                                                << label.text().mid(line.textStart(), line.textLength()).toStdString();
    }
    layout.endLayout();
    return out;
}

int unlikeAFreshDrawing(QAbstractScrollArea& view) {
    QWidget* port = view.viewport();
    // The grab is made through the view's own window id, so the viewport's position within the
    // view is the offset.
    const QImage shown = port->screen()->grabWindow(view.winId(), port->x(), port->y(), port->width(), port->height()).toImage();
    // This paints the viewport anew into a pixmap, so leftovers of partial repaints on the screen
    // do not appear in it.
    const QImage fresh = port->grab().toImage();
    EXPECT_EQ(shown.size(), fresh.size());
    if (shown.size() != fresh.size()) return -1;
    const QImage a = shown.convertToFormat(QImage::Format_RGB32), b = fresh.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // The largest difference of the three channels decides, not their sum: 24 in all three
            // is alike, 25 in one is not.
            const int off = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            if (off > 24) ++count;
        }
    return count;
}

// The number is padded to twelve decimal digits, so id(7) ends in 000000000007 and the same n
// gives the same id in any test. It must not be negative, as a minus sign does not parse.
QUuid id(int n) { return QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'))); }

std::size_t undoSteps(const wendle::WendleModel& model, int n) {
    // A board without a document gives 0, the same as a document without steps.
    const wendle::ProjectDocument* document = model.document(wendle::WendleModel::UndoScope::of(id(n)));
    return document ? document->undoSteps() : 0;
}

Board board(int n, const QString& title, LayoutKind layout) {
    Board b(id(n), title, QString(), layout, Date::now());
    // One reading of the clock goes to both fields, so a new board's two times are exactly equal.
    b.created = b.edited = Date::now();
    return b;
}

// A fatal failure here keeps the test's body from running, so makeModel can count on the store
// folder being there.
void PlanningTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir().mkdir(dir.path() + QStringLiteral("/store")));
}

void PlanningTest::standTheModelsTimeStill() {
    const Date at = Date::now();
    // The moment is captured by value, so each call gives the same time. Only the time is
    // replaced; how wakes are scheduled is left as it was.
    modelClock.now = [at] { return at; };
}

std::function<void()> PlanningTest::DrivenClock::wakeAfter(double seconds) const {
    // Seconds are compared within a thousandth, since they are doubles that may come from
    // arithmetic. The wake stays in the list and a copy is returned, so calling it may add further
    // wakes.
    const auto wake = std::find_if(wakes.begin(), wakes.end(), [&](const auto& w) { return std::abs(w.first - seconds) < 1e-3; });
    return wake == wakes.end() ? std::function<void()>() : wake->second;
}

PlanningTest::DrivenClock& PlanningTest::driveTheModelsClock(Date at) {
    // Held by the clock too, which the model may still ask as it goes.
    const auto clock = std::make_shared<DrivenClock>(DrivenClock{at, {}});
    modelClock.now = [clock] { return clock->now; };
    // Wakes are just written down. Moving the time on runs none of them; the test has to call the
    // one it wants.
    modelClock.after = [clock](double seconds, std::function<void()> wake) { clock->wakes.emplace_back(seconds, std::move(wake)); };
    return *clock;
}

WendleModel& PlanningTest::makeModel(const std::vector<Board>& boards) {
    auto store = std::make_shared<Storage>(dir.path() + QStringLiteral("/store"), dir.path());
    // An empty list leaves the store as it is, so a second model made in the same test reads what
    // is already there.
    if (!boards.empty()) store->saveBoards(boards);
    WendleModel::Setup setup;
    setup.frames = frames;
    setup.writerSettings = dir.path() + QStringLiteral("/writer.ini");  // never the program's settings
    setup.shareServer = shareServer;
    // The lock function is copied now, so setting it after this call does not reach the model. The
    // counter is shared, so the test sees it rise.
    setup.handoffLock = [asked = keyAsked, lock = handoffLock]() -> std::optional<HandoffLock> {
        ++*asked;
        return lock ? lock() : HandoffLock::current();
    };
    setup.writer = writer;
    setup.clock = modelClock;
    // A second call builds the new model before the old one is destroyed; references to the old
    // one are dead afterwards.
    model = std::make_unique<WendleModel>(store, std::move(setup));
    auto seen = std::make_shared<QUuid>();
    QObject::connect(&model->videos(), &BoardVideos::changed, model.get(),
                     [m = model.get(), c = calls, seen] {
                         // The signal may come again for a video already recorded, so the last id
                         // is remembered. The signals A, A, none, A, B record A and B once each.
                         if (!m->videos().video() || m->videos().video()->id == *seen) return;
                         *seen = m->videos().video()->id;
                         c->names << QStringLiteral("startVideo ") + QFileInfo(m->videos().video()->url).fileName() +
                                         (m->videos().video()->place == VideoPlace::hero ? QStringLiteral(" hero")
                                                                                : QStringLiteral(" board"));
                     });
    return *model;
}

// The condition is tested before the first wait, so one that already holds returns at once. A
// timeout just returns false; the caller has to turn it into a failure.
bool PlanningTest::waitFor(const std::function<bool()>& done) {
    QDeadlineTimer deadline(30000);  // a fail-safe only, like the shell's: a loaded machine under the sanitizers is slow
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(5);
    }
    return true;
}

std::optional<PictureCopy> PlanningTest::measuredCopy(const MediaItem& item, QSizeF box) const {
    BoardPictures& pictures = model->pictures();
    // Called for its effect, not its result: it asks for the stored size, and any reading under
    // way is then found through measuring.
    pictures.pixelSize(item.file, false);
    if (const auto read = pictures.measuring(item.file)) {
        // A finished reading is not enough: the loop spins until the pictures no longer list the
        // file as being measured.
        EXPECT_TRUE(waitFor([&] { return read->isFinished() && !pictures.measuring(item.file); }));
    }
    return pictures.pictureCopy(item, box);
}

void PlanningTest::clickInScene(QGraphicsView& view, QPointF scenePoint) {
    // The scene point is rounded to a whole viewport pixel and is not scrolled into view first.
    const QPoint at = view.mapFromScene(scenePoint);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The buttons held are those after the event, so the release carries none.
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &event);
    }
    settle();
}

// Both points are in viewport coordinates, unlike the scene point of clickInScene.
void PlanningTest::dragInViewport(QGraphicsView& view, QPointF from, QPointF to, const std::function<void()>& held) {
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), button, held, {});
        QApplication::sendEvent(view.viewport(), &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step) {
        // A drag from (0,0) to (100,40) moves to (25,10), (50,20), (75,30) and (100,40), so the
        // release comes where the last move ended. No events are processed between moves unless
        // the callback does so.
        send(QEvent::MouseMove, from + (to - from) * step / 4, Qt::NoButton, Qt::LeftButton);
        if (held) held();
    }
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    settle();
}

bool PlanningTest::screenSamplerAnswers() {
    QObject context;
    // Empty until the answer comes, which keeps "not yet" apart from "no". A timeout fails the
    // test and returns false.
    std::optional<bool> there;
    wendle::ScreenSampler::askAvailable(&context, [&](bool answer) { there = answer; });
    EXPECT_TRUE(waitFor([&] { return there.has_value(); }));
    settle();
    return there.value_or(false);
}

void PlanningTest::settle() {
    // Handling one event may queue another, hence several rounds. Timers not yet due are not
    // waited for; waitFor is for those.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

::testing::AssertionResult PlanningTest::panelKeepsTheKeyboardTillEsc(QWidget& panel, QWidget& back) {
    if (!QTest::qWaitForWindowActive(&panel)) return ::testing::AssertionFailure() << "the panel never took the keyboard";
    const QWidget* focus = QApplication::focusWidget();
    // An active window alone is not enough, as the keyboard focus must also be on a widget inside
    // it.
    if (!focus || focus->window() != &panel) return ::testing::AssertionFailure() << "none of the panel's controls has the keyboard";
    // The key goes to the window rather than to a chosen widget, so it takes the route of a real
    // key press.
    QTest::keyClick(panel.windowHandle(), Qt::Key_Escape);
    settle();
    if (panel.isVisible()) return ::testing::AssertionFailure() << "Esc left the panel up";
    if (!QTest::qWaitForWindowActive(&back)) return ::testing::AssertionFailure() << "the keyboard never came back";
    if (QApplication::focusWidget() != &back)
        return ::testing::AssertionFailure() << "the keyboard came back to "
                                             << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    return ::testing::AssertionSuccess();
}

std::unique_ptr<wendle::BoardCanvas> PlanningTest::openOnCanvas(const wendle::Board& board, QSize size) {
    // The canvas works on the fixture's model, so it should be gone before makeModel is called
    // again.
    wendle::WendleModel& m = makeModel({board});
    m.setScreen(wendle::WendleModel::Screen::board(board.id));
    auto canvas = std::make_unique<wendle::BoardCanvas>(m);
    showAt(*canvas, size);
    canvas->showBoard(board.id);
    canvas->activateWindow();
    canvas->setFocus();
    // Callers must check for null before using the canvas.
    if (!QTest::qWaitForWindowActive(canvas.get())) return nullptr;
    settle();
    return canvas;
}

void PlanningTest::showAt(QWidget& widget, QSize size) {
    widget.resize(size);
    widget.show();
    // The assertion leaves just this function, so after a failure the caller still runs on,
    // without the settling below.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    settle();
}

::testing::AssertionResult PlanningTest::awayAndBack(QWidget& window) {
    // Closed when this function returns, after the first window has become active again on the way
    // to success.
    QWidget other;
    showAt(other, {200, 100});
    other.activateWindow();
    if (!QTest::qWaitForWindowActive(&other)) return ::testing::AssertionFailure() << "the other window never became active";
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) return ::testing::AssertionFailure() << "the window never became active again";
    return ::testing::AssertionSuccess();
}

}  // namespace PlanningFixture
