#include "WendleUI/Board/PresetsPanel.h"

#include "WendleModel/Sections/BoardSections.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Board/AddBarWords.h"
#include "WendleUI/Board/PresetRow.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Following/ModelFields.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/PopupPlace.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace wendle {

PresetsPanel::PresetsPanel(WendleModel& model, QWidget* parent) : QFrame(parent, Qt::Popup), model_(model) {
    setObjectName(QStringLiteral("presetsPanel"));
    setFrameShape(QFrame::StyledPanel);
    setFixedWidth(318);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 14, 10, 10);
    column->setSpacing(4);
    auto* title = new PlanningLabel(AddBarWords::presets(), planningFont(13, QFont::Bold), Planning::ink(), this);
    title->setContentsMargins(4, 0, 4, 0);
    column->addWidget(title);
    auto* lead = new PlanningLabel(AddBarWords::presetsLead(), planningFont(11.5), Planning::inkSoft(), this);
    lead->setWordWrap(true);
    lead->setContentsMargins(4, 0, 4, 6);
    column->addWidget(lead);
    for (const SectionPreset& preset : Layouts::allPresets()) {
        auto* row = new PresetRow(preset, this);
        connect(row, &PresetRow::chosen, this, [this](SectionKind kind) {
            model_.sections().addPreset(kind, std::nullopt, board_);
            close();
        });
        column->addWidget(row);
        rows_.push_back(row);
    }
    // A drag out of the open panel adds to the board under it: the rows follow.
    ModelFields::follow(model_, this, {WendleModel::Field::boards}, [this] {
        if (isVisible()) follow();
    });
}

void PresetsPanel::follow() {
    const WendleModel::BoardHandle board = model_.boardHandle(board_);
    for (PresetRow* row : rows_) row->setAvailable(board && BoardSections::canAddPreset(row->kind(), *board));
}

void PresetsPanel::open(const QUuid& board, const QRect& button) {
    board_ = board;
    button_ = button;
    const QPoint anchor(button.right() + 1 + 6, button.top());
    follow();
    adjustSize();
    // Beside the button, moved up or aside as far as it takes to be whole on
    // its screen: once before it shows, and again with its frame once shown.
    move(anchor.x(), anchor.y() - 20);
    PopupPlace::keepWhole(*this, anchor);
    show();
    PopupPlace::keepWhole(*this, anchor);
}

void PresetsPanel::mousePressEvent(QMouseEvent* event) {
    // A press on the button that opened the panel only closes it: the button
    // does not see it and open the panel again. A press anywhere else outside
    // goes on to what it lands on.
    setAttribute(Qt::WA_NoMouseReplay,
                 !rect().contains(event->position().toPoint()) && button_.contains(event->globalPosition().toPoint()));
    QFrame::mousePressEvent(event);
}

void PresetsPanel::keyPressEvent(QKeyEvent* event) {
    // Opened from the keyboard, no row has it yet and the keys come here: Down
    // goes to the first row, Up to the last; from there the rows walk themselves.
    const bool down = event->key() == Qt::Key_Down;
    if ((down || event->key() == Qt::Key_Up) && !(event->modifiers() & ~Qt::KeypadModifier) && !rows_.empty() &&
        !isAncestorOf(QApplication::focusWidget())) {
        (down ? rows_.front() : rows_.back())->setFocus(down ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
    QFrame::keyPressEvent(event);
}

}  // namespace wendle
