/*
 * Fills a store with three boards that mention the harbour in notes, a heading, a place, a link, a
 * budget line and their titles, then types queries into the search panel of a live window and
 * saves the window for each. All pictures share one window and one panel, so a query stays until
 * the next replaces it. The search finishes some time after the text is set, so each query waits
 * for finding() to turn false and for the window to settle.
 */
#include "SearchShots.h"
#include "Settle.h"
#include "ShotStore.h"

#include "WendleModel/WendleModel.h"
#include "WendleUI/Board/BoardView.h"
#include "WendleUI/RootView/WendleRootView.h"
#include "WendleUI/Search/SearchPanel.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

void searchStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    using namespace wendle;
    QTemporaryDir dir;
    auto store = shotStore(dir);
    Board board(QUuid::createUuid(), QStringLiteral("Harbour launch film"), QString(), LayoutKind::production, Date::now());
    board.free = {
        FreeCard(QUuid::createUuid(), FreeKind::note, 80, 1200, 240, QStringLiteral("Harbour master wants the call sheet by Friday")),
        FreeCard(QUuid::createUuid(), FreeKind::heading, 360, 1200, 240, QStringLiteral("Harbour day")),
        FreeCard(QUuid::createUuid(), FreeKind::note, 640, 1200, 240,
                 QStringLiteral("Drone over the harbour wall at first light, then the long lens from the pier while the "
                                "ferry comes in; keep the lighthouse out of the frame until the last shot")),
        FreeCard(QUuid::createUuid(), FreeKind::place, 80, 1500, 240, QStringLiteral("North pier"),
                 QStringLiteral("Harbour office")),
    };
    // A budget whose line is found too.
    BoardSection money(QUuid::createUuid(), SectionKind::budget, QStringLiteral("Budget"));
    Budget budget = Budget::starting();
    // The text goes into the first line of the starting budget, so that budget needs at least one
    // line.
    budget.lines.front().text[QStringLiteral("item")] = QStringLiteral("Harbour master's mooring fee for the camera boat");
    budget.lines.front().amount = 180;
    // The budget is copied into the section and the section into the board, so each has to be
    // complete before the next step.
    money.budget = budget;
    board.sections.push_back(money);
    Board other(QUuid::createUuid(), QStringLiteral("Harbour stills"), QStringLiteral("Port authority"),
                LayoutKind::blank, Date::now());
    // Long texts: a board title running past the row, an address with no spaces, a long list item.
    board.free.push_back(FreeCard(QUuid::createUuid(), FreeKind::link, 80, 1800, 240,
                                  QStringLiteral("https://tides.example.org/harbour/") + QStringLiteral("0123456789").repeated(12)));
    Board longTitle(QUuid::createUuid(),
                    QStringLiteral("Harbour festival aftermovie for the port authority, the ferry company and the "
                                   "fishermen's association, with the long cut and the three social cuts"),
                    QString(), LayoutKind::blank, Date::now());
    store->saveBoards({board, other, longTitle});
    WendleModel m(store);
    QMainWindow window;
    // The window owns the root view and deletes it. It is declared after the model, so the view is
    // gone before the model it uses.
    auto* root = new WendleRootView(m, {}, &window);
    window.setCentralWidget(root);
    window.resize(1100, 680);
    window.show();
    m.setScreen(WendleModel::Screen::board(board.id));
    settle();
    m.setZoom(0.8);
    // This point falls among the loose cards, which are laid out from x 80 and from y 1200 down.
    m.setCamera({520, 1300});
    // Search is opened, and the window given time to follow, before the panel is asked for;
    // without a panel no picture is taken.
    m.search().setSearching(true);
    settle();
    SearchPanel* panel = root->boardView()->searchPanel();
    if (!panel) return;
    panel->field()->setText(QStringLiteral("harbour"));
    spinUntil([&] { return !m.search().finding(); });
    settle();
    save(*root, "search-hits" + suffix);
    panel->field()->setText(QStringLiteral("tides.example.org/harbour/01234567890123456789012345678901234567890123456789"));
    spinUntil([&] { return !m.search().finding(); });
    settle();
    save(*root, "search-long" + suffix);
    panel->field()->setText(QStringLiteral("harbour"));
    spinUntil([&] { return !m.search().finding(); });
    // The first query is typed again because the long one replaced its hits. The scroll bar's
    // maximum depends on the rows in the list, so it is read only after the search is done.
    panel->list()->verticalScrollBar()->setValue(panel->list()->verticalScrollBar()->maximum());
    settle();
    save(*root, "search-hits-end" + suffix);
    // A word in none of the texts written above, for the state without hits.
    panel->field()->setText(QStringLiteral("zebra"));
    spinUntil([&] { return !m.search().finding(); });
    settle();
    save(*root, "search-nothing" + suffix);
    m.search().setSearching(false);
    settle();
}
