/*
 * Builds what the model's tests stand on: boards with predictable ids, a store in a temporary
 * folder and a model whose time moves only by hand. A test first stores boards or writes raw
 * files, then makes the model over the same folder, and reads the folder back through a store of
 * its own. The model gets its clock from setup(), so its timers queue in the fixture's FakeClock
 * and run inside advance(), on the caller's thread. Work that needs the event loop is awaited in
 * real time by waitFor() instead.
 */
#include "Harness.h"

#include "Common/Date.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <algorithm>

using namespace wendle;

namespace WendleHarness {

WendleModel::Clock FakeClock::clock() {
    // Both functions hold `this`, so the clock must stay in place and outlive the model: the
    // fixture declares `time` before `model`, which is therefore destroyed first.
    return {[this] { return now; }, [this](double seconds, std::function<void()> wake) {
                timers_.push_back({now.addingSeconds(seconds), std::move(wake)});
            }};
}

void FakeClock::advance(double seconds) {
    const Date end = now.addingSeconds(seconds);
    // The earliest timer is looked up afresh each round, since a wake may add timers. In
    // advance(5), a timer due at 2 that asks for 2 more is woken again at 4, while one due at 7
    // stays queued.
    for (;;) {
        auto next = std::min_element(timers_.begin(), timers_.end(),
                                     [](const Timer& a, const Timer& b) { return a.due < b.due; });
        if (next == timers_.end() || next->due > end) break;
        // A timer asked for with a negative delay is due in the past; time must not run back to
        // it.
        now = std::max(now, next->due);
        // Taken out and erased before it runs: a wake that adds a timer may reallocate the vector,
        // leaving `next` dangling.
        auto wake = std::move(next->wake);
        timers_.erase(next);
        wake();
    }
    now = end;
}

// Padded to twelve decimal digits, so id(611) ends in 000000000611.
QUuid id(int n) { return QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'))); }

std::size_t undoSteps(const wendle::WendleModel& model, const wendle::WendleModel::UndoScope& scope) {
    const wendle::ProjectDocument* document = model.document(scope);
    return document ? document->undoSteps() : 0;
}

const std::vector<OpenedElsewhere>& OpenedElsewhere::cases() {
    static const std::vector<OpenedElsewhere> all{{"a sub-board", 2, false}, {"a project", 1, true}};
    return all;
}

std::vector<Board> OpenedElsewhere::boards() const {
    Board other = board(3);
    FreeCard opener(id(611), FreeKind::board, 10, 20);
    opener.link = id(deleted);
    other.free = {opener};
    return {board(1), board(2, 1), other};
}

Board board(int n, std::optional<int> parent) {
    Board b;
    b.id = id(n);
    b.title = QStringLiteral("Board %1").arg(n);
    b.created = b.edited = Date::fromReference(700'000'000);
    if (parent) b.parent = id(*parent);
    return b;
}

void ModelTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    // QFile creates no folders, so writeFile() needs this one to exist.
    QDir().mkdir(folder());
    // The program's settings (this computer's id, the share service's host)
    // are this test's own: test programs running side by side share a home.
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, dir.path() + QStringLiteral("/settings"));
}

std::shared_ptr<Storage> ModelTest::openStore() const { return std::make_shared<Storage>(folder(), dir.path()); }

void ModelTest::storeBoards(const std::vector<Board>& boards) const { openStore()->saveBoards(boards); }

void ModelTest::writeFile(const QString& name, const QByteArray& bytes) const {
    QFile f(folder() + u'/' + name);
    // A failed ASSERT leaves only this function; the calling test runs on, marked as failed.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray ModelTest::readFile(const QString& name) const {
    QFile f(folder() + u'/' + name);
    // A missing file and an empty one look the same to the caller.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

std::vector<Board> ModelTest::storedBoards() const { return openStore()->loadBoards(); }

WendleModel::Setup ModelTest::setup() {
    WendleModel::Setup s;
    s.clock = time.clock();
    if (quitSaveWait) s.quitSaveWait = *quitSaveWait;
    return s;
}

WendleModel& ModelTest::makeModel() {
    store = openStore();
    // On a second call the new model is built while the old one still exists; the assignment then
    // destroys the old.
    model = std::make_unique<WendleModel>(store, setup());
    return *model;
}

WendleModel& ModelTest::makeModelOn(const QString& mountPoint) {
    const QString root = mountPoint + QStringLiteral("/veskar wendle");
    QDir().mkdir(root);
    Storage(root, mountPoint).saveBoards({board(1)});
    store = std::make_shared<Storage>(root, mountPoint);
    model = std::make_unique<WendleModel>(store, setup());
    return *model;
}

void ModelTest::fillUp(QFile& filler) {
    // Written through, unbuffered: big blocks first, then single bytes for the
    // last room a block left.
    EXPECT_TRUE(filler.openMode() & QIODevice::Unbuffered);
    for (const int size : {64 * 1024, 1}) {
        const QByteArray block(size, 'x');
        // A short count or -1 ends the round.
        while (filler.write(block) == block.size()) {
        }
    }
}

bool ModelTest::waitFor(const std::function<bool()>& done) {
    QDeadlineTimer deadline(30000);  // a fail-safe only: a loaded machine under the sanitizers is slow
    // Asked before the deadline is checked, so a condition already met returns true without
    // running any event.
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

std::vector<std::pair<const char*, std::function<void()>>> ModelTest::sectionAndShotToPick(const QUuid& board) {
    model->update(board, [](wendle::Board& b) {
        b.sections.push_back(wendle::BoardSection(id(701), wendle::SectionKind::idea, "Idea"));
        wendle::Shot shot = wendle::Board::blankShot();
        shot.id = id(901);
        b.scenes.push_back(wendle::ShotScene{id(950), "Scene 1", {}, {}, {shot}});
    });
    // The picks run only when called, on whatever `model` holds by then.
    return {
        {"a section", [this] { model->setPickedSection(id(701)); }},
        {"a shot", [this] { model->setPickedShot(id(901)); }},
    };
}

}  // namespace WendleHarness
