/*
 * Lays out the groups from `KeyBindings::sheet()` in a scrolling two-column grid under a fixed
 * header. The contents are read once, when the sheet is built, and each group becomes a small grid
 * of keys and meanings. `openOver` is the way in that keeps a window to one visible sheet and has
 * the sheet delete itself; a sheet constructed directly gets neither.
 */
#include "WendleUI/Board/ShortcutsSheet.h"

#include "WendleUI/Board/BoardWords.h"
#include "WendleUI/Keys/KeyBindings.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace wendle {

namespace {

// One width for the keys in every group, so the meanings line up down each column of the sheet.
constexpr int kKeysWidth = 160;

QWidget* groupView(const KeyBindings::SheetGroup& group, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(group.title);
    auto* lines = new QGridLayout(box);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setHorizontalSpacing(12);
    lines->setVerticalSpacing(7);
    auto* title = new PlanningLabel(group.title.toUpper(), planningFont(10.5, QFont::DemiBold, 0.5), Planning::inkFaint(), box);
    lines->addWidget(title, 0, 0, 1, 2);
    // Row 0 belongs to the title, which spans both columns.
    int row = 1;
    const QFont keyFont = planningFont(12.5, QFont::DemiBold);
    for (const KeyBindings::SheetRow& line : group.rows) {
        auto* keys = new PlanningLabel(line.keys, keyFont, Planning::ink(), box);
        keys->setObjectName(QStringLiteral("keys"));
        keys->setFixedWidth(kKeysWidth);
        // Two keys, or a long gesture, go on to a second line rather than being cut.
        keys->setWordWrap(true);
        keys->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        auto* meaning = new PlanningLabel(line.meaning, planningFont(12.5), Planning::inkSoft(), box);
        meaning->setWordWrap(true);
        meaning->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        lines->addWidget(keys, row, 0);
        lines->addWidget(meaning, row, 1);
        ++row;
    }
    lines->setColumnStretch(1, 1);
    // `row` is now one past the last line, so this empty row takes any spare height and the lines
    // stay together at the top.
    lines->setRowStretch(row, 1);
    return box;
}

}  // namespace

ShortcutsSheet::ShortcutsSheet(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("shortcutsSheet"));
    setWindowTitle(BoardWords::shortcutsTitle());
    setFixedSize(kWidth, kHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(16);
    auto* header = new QHBoxLayout;
    header->addWidget(new PlanningLabel(BoardWords::shortcutsTitle(), planningFont(24, QFont::Black, -0.8), Planning::ink(), this));
    header->addStretch(1);
    done_ = new QPushButton(BoardWords::done(), this);
    // Return presses Done without it having to be clicked first.
    done_->setDefault(true);
    header->addWidget(done_);
    column->addLayout(header);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The grid follows the width of the view, so long meanings wrap. That matters because the
    // horizontal scroll bar is off and anything wider could not be reached.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* grid = new QWidget(scroll);
    grid->setAutoFillBackground(false);
    auto* groups = new QGridLayout(grid);
    groups->setContentsMargins(0, 0, 0, 0);
    groups->setHorizontalSpacing(32);
    groups->setVerticalSpacing(22);
    int at = 0;
    for (const KeyBindings::SheetGroup& group : KeyBindings::sheet()) {
        // Groups fill the grid left to right, then down: group 0 goes to row 0 on the left, group
        // 1 beside it, group 2 to row 1 on the left.
        groups->addWidget(groupView(group, grid), at / 2, at % 2, Qt::AlignTop);
        ++at;
    }
    groups->setColumnStretch(0, 1);
    groups->setColumnStretch(1, 1);
    // The first row below the groups takes the spare height. Five groups use rows 0 to 2, and (5 +
    // 1) / 2 = 3; four use rows 0 and 1, and 5 / 2 rounds down to 2.
    groups->setRowStretch((at + 1) / 2, 1);
    scroll->setWidget(grid);
    scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    connect(done_, &QPushButton::clicked, this, &QDialog::accept);
}

// `window` must not be null. A sheet that has been closed but not yet deleted is still a child, so
// the visibility check passes over it and a new one is made.
ShortcutsSheet* ShortcutsSheet::openOver(QWidget* window) {
    for (auto* shown : window->findChildren<ShortcutsSheet*>(QString(), Qt::FindDirectChildrenOnly))
        if (shown->isVisible()) return shown;
    auto* sheet = new ShortcutsSheet(window);
    // The sheet is deleted after closing, so a caller must not hold on to the returned pointer
    // beyond that.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    // Returns at once rather than waiting for the sheet to close; meanwhile the window beneath
    // takes no input.
    sheet->open();
    return sheet;
}

void ShortcutsSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The colour is looked up at each paint, so a repaint picks up a changed appearance.
    p.fillRect(rect(), Planning::page().in(this));
}

}  // namespace wendle
