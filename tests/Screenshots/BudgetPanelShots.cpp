/*
 * Builds sample budgets in throwaway stores, drives the customise panel and the receipt viewer
 * over them, and hands each widget to the caller's save function under a state name that ends in
 * the suffix. Each customise picture gets a folder, store, model and canvas of its own, so nothing
 * done in one shows in the next. The two receipt pictures share one root view: both receipts are
 * attached first, then viewed in turn. Panels, attachments and viewers become ready on the event
 * loop, so each step waits for its result before a picture is taken.
 */
#include "BudgetPanelShots.h"
#include "Settle.h"
#include "ShotPdf.h"
#include "ShotStore.h"

#include "WendleCore/Layout/SectionFrames.h"
#include "WendleModel/Budgets/BoardBudgets.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Budget/BudgetColumnList.h"
#include "WendleUI/Budget/BudgetCustomise.h"
#include "WendleUI/Budget/BudgetCustomiseButton.h"
#include "WendleUI/Budget/ReceiptPhoto.h"
#include "WendleUI/Budget/ReceiptViewer.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Documents/PdfPagesView.h"
#include "WendleUI/RootView/Presenter.h"
#include "WendleUI/RootView/WendleRootView.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>

namespace {
namespace budget_panel_shots {

using namespace wendle;

// Settles once more after the condition holds, since it can turn true before the last layout and
// paint are done. Callers that need a widget still test the pointer afterwards and take no picture
// without one.
void settlePanelUntil(const std::function<bool()>& done) {
    spinUntil(done);
    settle();
}

Board panelBoard(const Budget& budget) {
    Board board(QUuid::createUuid(), QStringLiteral("Harbour launch film"), QString(), LayoutKind::blank, Date::now());
    BoardSection section(QUuid::createUuid(), SectionKind::budget, QStringLiteral("Budget"));
    section.budget = budget;
    board.sections = {section};
    board.scenes.clear();
    return board;
}

// The panel opened from the section's button, drawn by itself once `act`
// has been done in it.
void customiseShot(const QString& name, const Budget& budget, const std::function<void(QWidget&, const QString&)>& save,
                   const std::function<void(BudgetCustomise&)>& act = {}) {
    // Declared first so that the folder is removed last, after the canvas, model and store that
    // work over it.
    QTemporaryDir dir;
    auto store = shotStore(dir);
    const Board board = panelBoard(budget);
    store->saveBoards({board});
    WendleModel m(store);
    m.setScreen(WendleModel::Screen::board(board.id));
    BoardCanvas canvas(m);
    canvas.resize(1200, 860);
    canvas.show();
    canvas.showBoard(board.id);
    settle();
    // The button is an item in the canvas's scene, so it can be looked for only once the board has
    // been shown and settled. A board without one gives no picture.
    BudgetCustomiseButton* button = nullptr;
    for (QGraphicsItem* item : canvas.boardScene().items())
        if (auto* found = dynamic_cast<BudgetCustomiseButton*>(item)) button = found;
    if (!button) return;
    button->open(&canvas);
    settlePanelUntil([&] { return button->panel() && button->panel()->isVisible(); });
    if (BudgetCustomise* panel = button->panel()) {
        if (act) {
            act(*panel);
            settle();
        }
        save(*panel, name);
        // Closed while the canvas it was opened over still exists.
        panel->close();
    }
    settle();
}

// A paper receipt photographed: white paper, a shop's name and a few lines.
QImage receiptPhoto() {
    QImage photo(900, 1400, QImage::Format_RGB32);
    photo.fill(QColor(0x8A, 0x7F, 0x70));
    QPainter p(&photo);
    p.setRenderHint(QPainter::Antialiasing);
    // The paper covers x 120 to 780 and y 80 to 1320, so the darker fill stays visible as a border
    // around it.
    p.fillRect(QRect(120, 80, 660, 1240), QColor(0xFA, 0xF8, 0xF2));
    p.setPen(QColor(0x33, 0x33, 0x33));
    p.setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 34, QFont::Bold));
    p.drawText(QRect(120, 140, 660, 60), Qt::AlignCenter, QStringLiteral("QUAYSIDE DELI"));
    p.setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 24));
    // The sums agree: 120 + 36 + 4 is 160, and the GST is an eleventh of that, 14.55. The empty
    // entry draws nothing but still moves y on by 70, which leaves a gap above the total.
    const char* lines[] = {"8 x lunch box      $120.00", "8 x flat white      $36.00", "Delivery            $4.00",
                           "", "TOTAL              $160.00", "GST incl.           $14.55"};
    int y = 300;
    for (const char* line : lines) {
        p.drawText(QPoint(170, y), QString::fromLatin1(line));
        y += 70;
    }
    return photo;
}

// Hands back the path it was given, so the call can stand where a receipt's path is expected.
QString invoicePdf(const QString& path) {
    writeShotPdf(path, QColor(0x1F, 0x4E, 0x79), {"Tax invoice 2291", "Terms"},
                 {"Harbour Van Hire", "Van, two days            $380.00", "Insurance                 $40.00",
                  "Total                    $420.00"});
    return path;
}

}  // namespace budget_panel_shots
}  // namespace

void budgetPanelStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    using namespace wendle;
    using namespace budget_panel_shots;
    Budget budget = Budget::starting();
    budget.total = 2000;
    budget.addColumn(BudgetColumn::Kind::tax);
    customiseShot("budget-customise" + suffix, budget, save);
    // Columns added while it is open: the panel as tall as its rows.
    customiseShot("budget-customise-columns-added" + suffix, budget, save, [](BudgetCustomise& panel) {
        for (int i = 0; i < 3; ++i) {
            // The entries are read again on each pass because adding a column may change them. An
            // empty menu adds nothing.
            const QList<QAction*> entries = panel.columns()->addMenu()->actions();
            if (!entries.isEmpty()) entries.last()->trigger();
            settle();
        }
    });
    // Taken only in the run without a suffix; the copy leaves the shared budget as it was.
    if (suffix.isEmpty()) {
        Budget off = budget;
        off.showSummary = false;
        off.currency = QStringLiteral("NZD");
        off.cents = true;
        customiseShot("budget-customise-summary-off" + suffix, off, save);
    }

    QTemporaryDir dir;
    auto store = shotStore(dir);
    const Board board = panelBoard(Budget::starting());
    store->saveBoards({board});
    WendleModel m(store);
    WendleRootView root(m);
    root.resize(1280, 900);
    root.show();
    m.setScreen(WendleModel::Screen::board(board.id));
    settle();
    const QUuid section = board.sections.front().id;
    // The ids were saved with the board, so they name the same lines in the model. The first two
    // lines take the receipts, so the starting budget must have at least two.
    const std::vector<BudgetLine> lines = board.sections.front().budget->lines;
    const QString photo = dir.filePath(QStringLiteral("deli.jpg"));
    receiptPhoto().save(photo, "JPEG");
    // Attaching finishes later, through a future, so both must be done before either receipt is
    // viewed.
    QFuture<bool> kept[] = {m.budgets().setReceipt(photo, lines[0].id, section, board.id),
                            m.budgets().setReceipt(invoicePdf(dir.filePath(QStringLiteral("Van hire invoice.pdf"))),
                                                   lines[1].id, section, board.id)};
    settlePanelUntil([&] { return kept[0].isFinished() && kept[1].isFinished(); });

    m.budgets().viewReceipt(lines[0].id, section, board.id);
    // The presented dialog is looked up afresh on each check, as it may not be there yet. Waiting
    // for the dialog alone could catch it before its photo is drawn.
    settlePanelUntil([&] {
        auto* viewer = qobject_cast<ReceiptViewer*>(root.presenter().presented());
        return viewer && viewer->photoView() && viewer->photoView()->showedPhoto();
    });
    if (QDialog* viewer = root.presenter().presented()) save(*viewer, "receipt-viewer-photo" + suffix);
    m.budgets().setViewingReceipt(std::nullopt);
    settle();

    m.budgets().viewReceipt(lines[1].id, section, board.id);
    // Pages count from 0, so this waits for the first page of the PDF to be drawn.
    settlePanelUntil([&] {
        auto* viewer = qobject_cast<ReceiptViewer*>(root.presenter().presented());
        return viewer && viewer->pagesView() && viewer->pagesView()->drawnPages().contains(0);
    });
    if (QDialog* viewer = root.presenter().presented()) save(*viewer, "receipt-viewer-pdf" + suffix);
    m.budgets().setViewingReceipt(std::nullopt);
    settle();
}
