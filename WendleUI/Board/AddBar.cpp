/*
 * Builds the bar beside a board: a scrolling column of tools, a format strip that takes its place
 * while the board has something to format, and a trash button below both. Clicks go to ToolUse,
 * the presets panel or the trash callback, with the shown board's id. What the bar displays is
 * worked out in follow(), which runs after tool clicks, on a change of board and on the model's
 * signals, so the buttons keep no state of their own that must be kept in step.
 */
#include "WendleUI/Board/AddBar.h"

#include "WendleModel/Lines/BoardLines.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Board/AddBarWords.h"
#include "WendleUI/Board/PresetsPanel.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Following/ModelFields.h"
#include "WendleUI/FormatStrip/FormatStrip.h"
#include "WendleUI/ToolBar/BarRule.h"
#include "WendleUI/Small/BarArrows.h"
#include "WendleUI/ToolBar/ToolButton.h"

#include <QEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace wendle {

namespace {

// A column that scrolls when the window is short, without bars or frame.
QScrollArea* quietScroll(QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    // Lets the page colour that AddBar::paintEvent fills show through behind the buttons.
    scroll->viewport()->setAutoFillBackground(false);
    // A click on a tool leaves the keyboard where it was (the card being written).
    scroll->setFocusPolicy(Qt::NoFocus);
    return scroll;
}

}  // namespace

AddBar::AddBar(WendleModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("addBar"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* scroll = quietScroll(this);
    // Tools below a short window: a slim bar shows that the list goes on, and
    // reaches them, leaving the tools their whole width.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { width: 6px; background: transparent; margin: 0; }"
        "QScrollBar::handle:vertical { background: rgba(128, 128, 128, 140); border-radius: 3px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    list_ = new QWidget(scroll);
    list_->setAutoFillBackground(false);
    auto* items = new QVBoxLayout(list_);
    items->setContentsMargins(0, 10, 0, 10);
    items->setSpacing(3);
    for (const ToolUse::Tool& tool : ToolUse::tools()) {
        const QString tag = QString::fromLatin1(tool.tag);
        if (tool.separatorAbove) items->addWidget(new BarRule(36, list_), 0, Qt::AlignHCenter);
        const bool line = tag == QLatin1String("line");
        auto* button = new ToolButton(QString::fromLatin1(tool.icon), AddBarWords::toolName(tag), tag,
                                      line ? AddBarWords::lineHelp() : AddBarWords::toolHelp(), list_);
        // Only Line stays lit, since it stands for a mode; the other tools act once per click.
        button->setCheckable(line);
        // Without a board the click does nothing to the model. follow() runs either way, because a
        // click flips a checkable button by itself and Line's light must say what lineMode() says.
        connect(button, &ToolButton::clicked, this, [this, tag] {
            if (!board_.isNull()) ToolUse::clickTool(tag, model_, board_, reach_);
            follow();
        });
        items->addWidget(button, 0, Qt::AlignHCenter);
        tools_.push_back(button);
    }
    presets_ = new ToolButton(QStringLiteral("square.grid.2x2"), AddBarWords::presets(), QString(), AddBarWords::presetsHelp(),
                              list_);
    presets_->setCheckable(true);
    items->addWidget(presets_, 0, Qt::AlignHCenter);
    items->addStretch(1);
    scroll->setWidget(list_);
    column->addWidget(scroll, 1);
    toolsScroll_ = scroll;
    auto* stripScroll = quietScroll(this);
    strip_ = new FormatStrip(model_, stripScroll);
    stripScroll->setWidget(strip_);
    // Both scroll areas sit in the column with the same stretch, and follow() shows one at a time,
    // so the strip takes exactly the room the tools had.
    stripScroll->hide();
    column->addWidget(stripScroll, 1);
    stripScroll_ = stripScroll;
    column->addWidget(new BarRule(40, this), 0, Qt::AlignHCenter);
    column->addSpacing(10);
    trash_ = new ToolButton(QStringLiteral("trash"), AddBarWords::trash(0), QString(), AddBarWords::trashHelp(), this);
    column->addWidget(trash_, 0, Qt::AlignHCenter);
    column->addSpacing(10);
    panel_ = new PresetsPanel(model_, this);
    connect(presets_, &ToolButton::clicked, this, [this] {
        // A press while the panel is open closes it; the comma with void() lets this lambda, which
        // returns nothing, do so and leave in one statement.
        if (panel_->isVisible() || board_.isNull()) return panel_->close(), void();
        // The panel gets the button's rectangle in screen coordinates, as the button's own
        // position is relative to the list it scrolls in.
        panel_->open(board_, QRect(presets_->mapToGlobal(QPoint(0, 0)), presets_->size()));
        presets_->setChecked(true);
    });
    // The panel can also hide without a press on its button; watching its Hide event puts the
    // button's light out then too.
    panel_->installEventFilter(this);
    connect(trash_, &ToolButton::clicked, this, [this] {
        if (openTrash_ && !board_.isNull()) openTrash_(board_);
    });
    // The strip's target (the board and what is picked or written), Line's light and the trash count.
    using F = WendleModel::Field;
    ModelFields::follow(model_, this, {F::boards, F::activeBox, F::editing, F::marked, F::selection},
                        [this] { follow(); });
    connect(&model_.lines(), &BoardLines::changed, this, &AddBar::follow);
    BarArrows::keepIn(this);
}

void AddBar::showBoard(const QUuid& board) {
    board_ = board;
    follow();
}

// Searches the tools made from ToolUse's table only, so presets and trash are not found here; an
// unknown tag gives null, which callers must check.
ToolButton* AddBar::tool(const QString& tag) const {
    for (ToolButton* button : tools_)
        if (button->tag() == tag) return button;
    return nullptr;
}

QStringList AddBar::listed() const {
    QStringList names;
    // Children come in the order they were made, which is the order down the column. Those that
    // are neither button nor separator, such as the layout, are passed over.
    for (QObject* child : list_->children())
        if (auto* button = qobject_cast<ToolButton*>(child)) names << button->text();
        else if (child->objectName() == QLatin1String("separator")) names << QStringLiteral("—");
    return names;
}

// Asks isHidden() rather than isVisible(), so the answer holds even before the bar itself is on
// screen.
bool AddBar::showsStrip() const { return !stripScroll_->isHidden(); }

void AddBar::follow() {
    const std::optional<StripTarget> target = board_.isNull() ? std::nullopt : StripTarget::of(model_, board_);
    // The strip is filled before it is made visible, so it does not appear with the previous
    // target's controls.
    if (target) strip_->showFor(*target);
    toolsScroll_->setVisible(!target);
    stripScroll_->setVisible(bool(target));
    if (ToolButton* line = tool(QStringLiteral("line"))) line->setChecked(model_.lines().lineMode());
    presets_->setChecked(panel_->isVisible());
    const WendleModel::BoardHandle board = model_.boardHandle(board_);
    // A missing board, or one without a trash, counts as 0 and gets the outlined symbol; with
    // three things in it, n is 3 and the filled symbol shows.
    const long long n = board && board->trash ? static_cast<long long>(board->trash->size()) : 0;
    trash_->setName(AddBarWords::trash(n));
    trash_->setSymbol(n < 1 ? QStringLiteral("trash") : QStringLiteral("trash.fill"));
}

bool AddBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == panel_ && event->type() == QEvent::Hide) presets_->setChecked(false);
    // The event is only observed: the base class's answer is passed on, so the panel still handles
    // its own hiding.
    return QWidget::eventFilter(watched, event);
}

void AddBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Planning::page().in(this));
}

}  // namespace wendle
