/*
 * Covers the host widget with a view of one board as clients see it, as a canvas or as shot list
 * sheets. The board id held by the printing model decides whether it is open: `close` only clears
 * that id, and `follow` reads it and opens, refreshes or hides the view. `follow` runs when the
 * printing model, the boards or the settings change, and compares them with the id, handle and
 * settings it last showed to tell an opening from a refresh. The board or shot list choice is kept
 * here, not in the model.
 */
#include "WendleUI/Preview/ClientPreview.h"

#include "VeskarUI/Kit/ToggleSwitch.h"
#include "WendleModel/Printing/BoardPrinting.h"
#include "WendleModel/Studio/StudioChanges.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Following/ModelFields.h"
#include "WendleUI/Preview/PreviewCanvas.h"
#include "WendleUI/Preview/PreviewWords.h"
#include "WendleUI/Preview/ShotListSheets.h"
#include "WendleUI/Small/FocusWithin.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/ReturnPress.h"
#include "WendleUI/Small/StudioMark.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace wendle {

namespace {

// Blank shots do not count: a board with none but those, or with no shots, gives false.
bool hasShownShot(const Board& board) {
    const std::vector<Shot> shots = board.shots();
    return std::any_of(shots.begin(), shots.end(), [](const Shot& shot) { return !shot.isBlank(); });
}

// The header's band, in the surface colour with a hairline below.
class PreviewHeader final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Planning::surface().in(this));
        // Half a logical pixel, which is one device pixel at a scale of 2.
        p.fillRect(QRectF(0, height() - 0.5, width(), 0.5), Planning::edge().in(this));
    }
};

// One side of the "Board" / "Shot list" choice.
QToolButton* previewChoice(const QString& text, QWidget* parent) {
    auto* choice = new QToolButton(parent);
    choice->setText(text);
    choice->setAccessibleName(text);
    choice->setCheckable(true);
    choice->setAutoRaise(true);
    choice->setFont(planningFont(13, QFont::Medium));
    choice->setMinimumWidth(84);
    ReturnPress::on(choice);
    return choice;
}

}  // namespace

// The result is for use, not to own: `host` is its Qt parent and deletes it.
ClientPreview* ClientPreview::attachTo(WendleModel& model, QWidget* host, Heights heights) {
    return new ClientPreview(model, host, std::move(heights));
}

ClientPreview::ClientPreview(WendleModel& model, QWidget* host, Heights heights)
    : QWidget(host), model_(model), host_(host), heights_(std::move(heights)) {
    setObjectName(QStringLiteral("clientPreview"));
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeHeader());
    body_ = new QStackedWidget(this);
    canvas_ = new PreviewCanvas(model_, body_);
    sheets_ = new ShotListSheets(model_, body_);
    body_->addWidget(canvas_);
    body_->addWidget(sheets_);
    column->addWidget(body_, 1);
    // Hidden explicitly, so that showing the host does not show the preview with it.
    hide();
    // No layout places the preview in its host, so `eventFilter` has to keep it at the host's
    // size.
    host_->installEventFilter(this);
    connect(&model_.printing(), &BoardPrinting::changed, this, &ClientPreview::follow);
    ModelFields::follow(model_, this, {WendleModel::Field::boards, WendleModel::Field::settings}, [this] { follow(); });
    // A preview may already be asked for by now; this comes last because `follow` touches the
    // header, the canvas and the sheets.
    follow();
}

QWidget* ClientPreview::makeHeader() {
    auto* header = new PreviewHeader(this);
    header->setObjectName(QStringLiteral("clientPreviewHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(18, 10, 14, 10);
    row->setSpacing(14);
    mark_ = new StudioMark(model_, StudioMark::Style{24, planningFont(16, QFont::Black, -0.4), -0.4, Planning::ink(),
                                                     PreviewWords::studioPlaceholder()},
                           header);
    row->addWidget(mark_);
    auto* names = new QVBoxLayout;
    names->setSpacing(1);
    // A long title or client gives way, cut short, before the controls beside them.
    title_ = new CrumbTitle(planningFont(15, QFont::Bold, -0.2), Planning::ink(), header);
    title_->setObjectName(QStringLiteral("previewTitle"));
    client_ = new CrumbTitle(planningFont(12), Planning::inkSoft(), header);
    client_->setObjectName(QStringLiteral("previewClient"));
    names->addWidget(title_);
    names->addWidget(client_);
    row->addLayout(names);
    auto* onlyYou = new PlanningLabel(PreviewWords::onlyYou(), planningFont(12), Planning::inkFaint(), header);
    onlyYou->setObjectName(QStringLiteral("previewOnlyYou"));
    row->addWidget(onlyYou);
    row->addStretch(1);
    row->addWidget(new PlanningLabel(PreviewWords::shotListSwitch(), planningFont(13, QFont::Medium), Planning::ink(), header));
    switch_ = new ToggleSwitch(PreviewWords::shotListSwitch(), header);
    switch_->setObjectName(QStringLiteral("previewShotListSwitch"));
    row->addWidget(switch_);
    choices_ = new QWidget(header);
    auto* choiceRow = new QHBoxLayout(choices_);
    choiceRow->setContentsMargins(0, 0, 0, 0);
    choiceRow->setSpacing(4);
    boardChoice_ = previewChoice(PreviewWords::boardChoice(), choices_);
    shotListChoice_ = previewChoice(PreviewWords::shotListChoice(), choices_);
    auto* group = new QButtonGroup(choices_);
    for (QAbstractButton* choice : {boardChoice_, shotListChoice_}) {
        group->addButton(choice);
        choiceRow->addWidget(choice);
    }
    row->addWidget(choices_);
    auto* done = new QPushButton(PreviewWords::done(), header);
    done->setDefault(false);
    done->setAutoDefault(false);
    done->setFont(planningFont(13, QFont::DemiBold));
    done_ = done;
    done_->setObjectName(QStringLiteral("previewDone"));
    // The preview is no dialog: Return on "Done" presses it as Space does.
    ReturnPress::on(done_);
    row->addWidget(done_);
    // `clicked` and not `toggled`: `followHeader` sets the switch from the board, and `setChecked`
    // emits no `clicked`, so following the model never writes back to it.
    connect(switch_, &QAbstractButton::clicked, this, [this](bool on) {
        if (shown_) model_.studio().setShowShotList(on, *shown_);
    });
    connect(boardChoice_, &QAbstractButton::clicked, this, [this] { choose(false); });
    connect(shotListChoice_, &QAbstractButton::clicked, this, [this] { choose(true); });
    connect(done_, &QAbstractButton::clicked, this, &ClientPreview::close);
    return header;
}

void ClientPreview::close() { model_.printing().setClientPreview(std::nullopt); }

void ClientPreview::choose(bool shotList) {
    onShotList_ = shotList;
    // The two share an exclusive group, where unchecking the checked button is ignored; it is
    // checking the other that clears it. Going to the shot list, this line does nothing and the
    // next one changes both.
    boardChoice_->setChecked(!shotList);
    shotListChoice_->setChecked(shotList);
    body_->setCurrentWidget(shotList ? static_cast<QWidget*>(sheets_) : canvas_);
    emit shownChanged();
}

// False means the command was not taken; `keyPressEvent` then swallows the key without zooming.
bool ClientPreview::zoom(KeyBindings::Command command) {
    using Command = KeyBindings::Command;
    if (!zooms()) return false;
    switch (command) {
        case Command::zoomIn: canvas_->zoomIn(); return true;
        case Command::zoomOut: canvas_->zoomOut(); return true;
        case Command::zoomToFit: canvas_->zoomToFit(); return true;
        default: return false;
    }
}

void ClientPreview::follow() {
    const std::optional<QUuid>& asked = model_.printing().clientPreview();
    const WendleModel::BoardHandle handle = asked ? model_.boardHandle(*asked) : nullptr;
    if (!handle) {
        if (asked) {
            // A board that went while it was previewed: the preview closes.
            QTimer::singleShot(0, this, [this, gone = *asked] {
                // Asked again once the event loop comes round: by then another board may be
                // previewed, or this one be back, and neither must be closed. Waiting also keeps
                // the model from being changed inside its own notification.
                if (model_.printing().clientPreview() == gone && !model_.boardHandle(gone)) close();
            });
        }
        // Asked before `hide`, which takes the focus away from the widgets inside.
        const bool hadFocus = isAncestorOf(QApplication::focusWidget());
        shown_.reset();
        shownHandle_.reset();
        hide();
        canvas_->showBoard(QUuid(), {});
        if (hadFocus && host_->window()) host_->window()->setFocus();
        // Sent on every pass without a board, even when none was shown before, so listeners must
        // bear repeats.
        emit shownChanged();
        return;
    }
    // Must be worked out before `shown_` is set below. Going straight from one board to another
    // counts as opening too: it starts again on the board side, at the starting zoom.
    const bool opening = shown_ != asked;
    // What clients are shown follows the settings too (shoot days, talent sizes).
    if (opening || handle != shownHandle_ || model_.settings() != shownSettings_) {
        canvas_->showBoard(*asked, heights_ ? heights_() : CardHeights());
        sheets_->showBoard(*asked);
    }
    shown_ = asked;
    shownHandle_ = handle;
    shownSettings_ = model_.settings();
    if (opening) {
        choose(false);
        canvas_->zoomToStart();
    }
    followHeader(*handle);
    if (opening) {
        setGeometry(host_->rect());
        raise();
        show();
        // Only on opening: a refresh of the same board leaves focus, zoom and the chosen side as
        // they are.
        canvas_->setFocus(Qt::OtherFocusReason);
        emit shownChanged();
    }
}

void ClientPreview::followHeader(const Board& board) {
    title_->setWhole(board.title.trimmed().isEmpty() ? PreviewWords::untitledBoard() : board.title);
    client_->setWhole(board.client);
    client_->setVisible(!board.client.trimmed().isEmpty());
    // A board that never had the choice made counts as off.
    const bool shotList = board.showShotList.value_or(false);
    switch_->setChecked(shotList);
    // A board on the other computer is only viewed here: its switch is not ours to flip.
    switch_->setEnabled(!model_.isAway(board.id));
    // With the switch on but only blank shots, the choice stays hidden, as the sheets would have
    // no shot to show.
    const bool offered = shotList && hasShownShot(board);
    choices_->setVisible(offered);
    // Without this, turning the switch off while on the sheets would leave them up with no button
    // to get back to the board.
    if (!offered && onShotList_) choose(false);
}

void ClientPreview::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // The zoom keys, when no menu item takes them first.
    if (const auto command = KeyBindings::commandFor(*event); command && zoom(*command)) return;
    // Nothing else reaches past the preview.
    event->accept();
}

// Qt calls this for Tab and Shift+Tab. The base version, which would walk on through the whole
// window, is deliberately not called.
bool ClientPreview::focusNextPrevChild(bool next) { return FocusWithin::step(*this, next); }

bool ClientPreview::eventFilter(QObject* watched, QEvent* event) {
    // Done while hidden as well, and the event is only looked at: the host still gets its resize.
    if (watched == host_ && event->type() == QEvent::Resize) setGeometry(host_->rect());
    return QWidget::eventFilter(watched, event);
}

void ClientPreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Painted over the full area, so the host's own content does not show through around the
    // children.
    p.fillRect(rect(), Planning::page().in(this));
}

}  // namespace wendle
