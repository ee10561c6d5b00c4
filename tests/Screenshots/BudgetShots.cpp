/*
 * Shows a board holding a single budget section on a canvas and saves a picture of it in several
 * states: within its total, over it, read only, on a dark sheet and with text being typed. The
 * states differ only in what is passed to one shared function, which builds a fresh store, model
 * and canvas each time. Typing is passed in as a callback that runs once the section has been
 * zoomed and centred, just before the picture.
 */
#include "BudgetShots.h"
#include "Settle.h"
#include "ShotStore.h"

#include "WendleCore/Layout/SectionFrames.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Budget/BudgetItem.h"
#include "WendleUI/Budget/BudgetRowItem.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>

namespace {
namespace budget_shots {

using namespace wendle;

// The costs add up to 1435, so a total of 2000 leaves 565 and a total of 1000 is overspent by 435.
// Changing an amount can turn one state into the other.
Budget shootBudget(double total) {
    Budget b = Budget::starting();
    b.currency = QStringLiteral("USD");
    b.total = total;
    b.lines.clear();
    const struct {
        const char* item;
        const char* group;
        double amount;
    } costs[] = {{"Van hire, two days", "Transport", 420},   {"Fuel", "Transport", 85},
                 {"Drone operator", "Crew", 650},            {"Lunch for eight", "Catering", 160},
                 {"Harbour permit", "Locations", 120}};
    for (const auto& c : costs)
        b.lines.emplace_back(QUuid::createUuid(),
                             std::map<QString, QString>{{QStringLiteral("item"), QString::fromUtf8(c.item)},
                                                        {QStringLiteral("group"), QString::fromUtf8(c.group)}},
                             c.amount, std::nullopt, std::nullopt);
    // Only the records are set, on the first two lines; no file of either name is written here.
    b.lines[0].receipt = MediaItem(QUuid::createUuid(), QStringLiteral("van.pdf"), 1 / 1.414, std::nullopt, false);
    b.lines[1].receipt = MediaItem(QUuid::createUuid(), QStringLiteral("fuel.jpg"), 0.75, std::nullopt, false);
    // A line with no text and no amount, to show how an empty row looks among filled ones.
    b.lines.emplace_back(QUuid::createUuid(), std::map<QString, QString>{}, std::nullopt, std::nullopt, std::nullopt);
    return b;
}

// One board of a budget section on a canvas, its section in view; `type` runs once it shows.
void budgetShot(const QString& name, const Budget& budget, const std::optional<QString>& sheet, bool away,
                const std::function<void(BoardCanvas&)>& type, const std::function<void(QWidget&, const QString&)>& save) {
    // The folder must outlive the store, model and canvas, so it is declared before them.
    QTemporaryDir dir;
    auto store = shotStore(dir);
    Board board(QUuid::createUuid(), QStringLiteral("Harbour launch film"), QString(), LayoutKind::blank, Date::now());
    BoardSection section(QUuid::createUuid(), SectionKind::budget, QStringLiteral("Budget"));
    section.budget = budget;
    if (sheet) section.fills = TextMap{{QStringLiteral("sheet"), *sheet}};
    board.sections = {section};
    board.scenes.clear();
    board.budgetShare = BudgetShare::make(true, false);
    if (away) board.away = BoardAway{Date::now()};
    store->saveBoards({board});
    WendleModel m(store);
    m.setScreen(WendleModel::Screen::board(board.id));
    BoardCanvas canvas(m);
    canvas.resize(1200, 860);
    canvas.show();
    canvas.showBoard(board.id);
    settle();
    // The frame is measured on the model's own board after the first settle, not on the local
    // copy.
    const Board& shown = *m.boardHandle(board.id);
    const Rect frame = sectionFrames(shown.sections, shown).value(section.id);
    // Fits the section's height into 820 of the canvas's 860 pixels and never enlarges it: a frame
    // 1640 high is shown at 0.5, one 600 high at 1.
    m.setZoom(std::min(1.0, 820 / frame.h()));
    m.setCamera({frame.midX(), frame.midY()});
    settle();
    if (type) type(canvas);
    settle();
    save(canvas, name);
}

// Types `keys` at the end of a cell of the first cost line.
std::function<void(BoardCanvas&)> typedInFirstLine(const char* column, const char* keys) {
    // Captures the bare pointers, not copies of the text, so the arguments must outlive the
    // returned function, as string literals do.
    return [column, keys](BoardCanvas& canvas) {
        for (QGraphicsItem* item : canvas.boardScene().items()) {
            auto* block = dynamic_cast<BudgetItem*>(item);
            if (!block || block->rows().isEmpty()) continue;
            // The first line is the row with the smallest y, so the result does not depend on the
            // order in which rows() gives them.
            BudgetRowItem* first = nullptr;
            for (BudgetRowItem* row : block->rows())
                if (!first || row->pos().y() < first->pos().y()) first = row;
            canvas.activateWindow();
            // When the cell does not take typing nothing is sent, and the caller still saves the
            // canvas as it stands.
            if (!first->typeInto(QString::fromLatin1(column))) return;
            settle();
            // One key press for each character, carrying its text and no key code, sent straight
            // to the viewport: "5.5" makes three events.
            for (QChar c : QString::fromUtf8(keys)) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(canvas.viewport(), &press);
            }
            return;
        }
    };
}

}  // namespace budget_shots
}  // namespace

void budgetStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    using namespace wendle;
    using namespace budget_shots;
    budgetShot("budget" + suffix, shootBudget(2000), std::nullopt, false, {}, save);
    budgetShot("budget-over" + suffix, shootBudget(1000), std::nullopt, false, {}, save);
    budgetShot("budget-read-only" + suffix, shootBudget(2000), std::nullopt, true, {}, save);
    // The dark sheet is drawn only in runs whose suffix contains "dark".
    if (suffix.contains(QLatin1String("dark")))
        budgetShot("budget-dark-sheet" + suffix, shootBudget(2000), QStringLiteral("#1F2126"), false, {}, save);
    // Both typing states start from the budget that is within its total, so only the edited cell
    // sets them apart from the first picture.
    budgetShot("budget-typing" + suffix, shootBudget(2000), std::nullopt, false, typedInFirstLine("amount", "5.5"), save);
    // An item typed on past the end of its cell.
    budgetShot("budget-typing-long" + suffix, shootBudget(2000), std::nullopt, false,
               typedInFirstLine("item", " and the harbour master's launch for the drone day"), save);
}
