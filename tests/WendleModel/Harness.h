#pragma once
#include "Common/Date.h"
#include "WendleModel/WendleModel.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace WendleHarness {

// Time moved by hand: `after` waits until advance() passes its moment.
class FakeClock {
public:
    Date now = Date::fromReference(800'000'000);

    wendle::WendleModel::Clock clock();
    // Moves time on by `seconds`, waking each timer due on the way at its moment.
    void advance(double seconds);
    std::size_t waiting() const { return timers_.size(); }

private:
    struct Timer {
        Date due;
        std::function<void()> wake;
    };
    std::vector<Timer> timers_;
};

// A board with a fixed id made from `n`, a title and no sections.
wendle::Board board(int n, std::optional<int> parent = std::nullopt);
QUuid id(int n);
// The undo steps the scope keeps (0 while nothing has changed in it).
std::size_t undoSteps(const wendle::WendleModel& model, const wendle::WendleModel::UndoScope& scope);

// A board deleted while a board card of another project opened it: board 2,
// a sub-board of project 1, undone inside its project, or project 1 itself,
// undone on Home.
struct OpenedElsewhere {
    const char* name;
    int deleted;
    bool onHome;

    static const std::vector<OpenedElsewhere>& cases();
    // Project 1, board 2 below it, and project 3 whose board card 611 opens `deleted`.
    std::vector<wendle::Board> boards() const;
};

// A store in a temporary folder, a model over it with the fake clock and the
// recorder, and the boards file read back.
class ModelTest : public ::testing::Test {
protected:
    void SetUp() override;

    QString folder() const { return dir.path() + QStringLiteral("/veskar wendle"); }
    std::shared_ptr<wendle::Storage> openStore() const;
    // Writes the boards as the store would, before a model is made.
    void storeBoards(const std::vector<wendle::Board>& boards) const;
    void writeFile(const QString& name, const QByteArray& bytes) const;
    QByteArray readFile(const QString& name) const;
    // The boards the file holds now, read by a fresh store.
    std::vector<wendle::Board> storedBoards() const;
    wendle::WendleModel& makeModel();
    // A store in a folder of `mountPoint` (a small real file system) holding
    // board 1, and a model over it.
    wendle::WendleModel& makeModelOn(const QString& mountPoint);
    // Writes to `filler` (opened unbuffered) until its file system has no room left.
    static void fillUp(QFile& filler);
    wendle::WendleModel::Setup setup();
    // Spins the event loop until `done` or 5 s passed.
    static bool waitFor(const std::function<bool()>& done);
    // Gives `board` section 701 and a shot 901; returns the ways to pick each, by name.
    std::vector<std::pair<const char*, std::function<void()>>> sectionAndShotToPick(const QUuid& board);

    QTemporaryDir dir;
    FakeClock time;
    // How long the model's quit waits for the boards' write; none: as the program's.
    std::optional<double> quitSaveWait;
    std::shared_ptr<QStringList> calls = std::make_shared<QStringList>();
    std::shared_ptr<wendle::Storage> store;
    std::unique_ptr<wendle::WendleModel> model;
};

}  // namespace WendleHarness
