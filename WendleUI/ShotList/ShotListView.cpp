/*
 * Shows one board's shot list as a scrolled column of scene blocks, drawn as a table or a
 * storyboard, under a header and above a progress strip. follow carries the model's state to the
 * screen: it runs at the start, when the boards change and when the mode flips, and hands each
 * scene to its block through followScenes. The buttons only call the model; what they change comes
 * back by way of follow. Rows are made as they come near the visible part, which makeNear checks
 * after scrolling, resizing, showing and each update. Blocks reach back to the view through the
 * shared context's pick and step.
 */
#include "WendleUI/ShotList/ShotListView.h"

#include "Common/ProgramSettings.h"

#include "VeskarUI/Kit/LongWords.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/SymbolLabel.h"
#include "WendleModel/Phones/PhoneTicks.h"
#include "WendleModel/Picking/BoardPicking.h"
#include "WendleModel/Shots/BoardShots.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Following/ModelFields.h"
#include "WendleUI/HomeView/Covers.h"
#include "WendleUI/Keys/KeyBindings.h"
#include "WendleUI/ShotList/SceneBlock.h"
#include "WendleUI/ShotList/ShotDropZones.h"
#include "WendleUI/ShotList/ShotHandle.h"
#include "WendleUI/ShotList/ShotListWords.h"
#include "WendleUI/ShotList/ShotProgressStrip.h"
#include "WendleUI/ShotList/ShotRow.h"
#include "WendleUI/ShotList/StoryTile.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Small/ReturnPress.h"
#include "WendleUI/Small/SwitchSegment.h"

#include <QButtonGroup>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace wendle {

namespace {

// The scrolled column: the page colour, and a click on its own space lets go of the picked shot.
// What it draws never depends on its size, so growing (a description wrapping to another line) draws only
// the new strip at its foot, not the whole screen again.
class ShotListContent final : public QWidget {
public:
    ShotListContent(WendleModel& model, QWidget* parent) : QWidget(parent), model_(model) {
        setAttribute(Qt::WA_StaticContents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Planning::page().in(this));
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && model_.pickedShot()) model_.setPickedShot(std::nullopt);
        // Accepted for every button, so a press on the empty column goes no further up.
        event->accept();
    }

private:
    WendleModel& model_;
};

QPushButton* shotListButton(const QString& words, const QString& symbol, QWidget* parent) {
    auto* button = new QPushButton(Look::icon(symbol), words, parent);
    button->setMinimumHeight(30);
    ReturnPress::on(button);
    return button;
}

QToolButton* modeButton(const QString& words, const QString& symbol, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(words);
    button->setIcon(Look::icon(symbol));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setCheckable(true);
    ReturnPress::on(button);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setMinimumHeight(30);
    SwitchSegment::style(*button, QStringLiteral("3px 2px"), true);
    return button;
}

// The empty state's "Add a shot": filled with the accent, its words and
// symbol in the picked text's colour (the style's own drawing lightens a blue
// button until white words on it barely read); off, a plain button like the
// one beside it, as nothing there invites a click.
void offerAdding(QPushButton& shot, bool on) {
    // The enabled state is set first because the palette read below gives the colours of the
    // button's current state.
    shot.setEnabled(on);
    const QColor ink = on ? shot.palette().color(QPalette::HighlightedText) : Planning::inkFaint().in(&shot);
    shot.setIcon(QIcon(Look::tinted(QStringLiteral("plus"), ink, shot.iconSize().height(), shot.devicePixelRatioF())));
    shot.setStyleSheet(on ? QStringLiteral("QPushButton { background: palette(highlight); color: palette(highlighted-text);"
                                           " border: 1px solid palette(highlight); border-radius: 5px; padding: 3px 10px; }")
                          : QString());
}

// Letters in a row before the board's title may break among them.
constexpr int kUnbrokenRun = 24;
constexpr int kListSide = 20;  // 28 less the 8 the scenes keep for the drop bars
// A scene's header, column titles and add row, before they are laid out.
constexpr int kGuessedSceneFrame = 130;

// The height of rows made at once when the scenes are laid out anew: two
// screens, the rest as they come near.
int firstRoom() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The floor of 1000 also covers having no screen: 1080 available gives 2160, while 768 or no
    // screen gives 2000.
    return 2 * std::max(screen ? screen->availableGeometry().height() : 0, 1000);
}

}  // namespace

ShotListView::ShotListView(WendleModel& model, const QUuid& board, std::shared_ptr<Pasteboard> pasteboard,
                           ShotImageMenu::AskForPhoto askForPhoto, QWidget* parent)
    : QWidget(parent),
      model_(model),
      board_(board),
      pasteboard_(std::move(pasteboard)),
      drops_(new ShotDropZones(
          [this](const QUuid& shot, const ShotDropTarget& at) { ShotDrop::land(model_.shots(), board_, shot, at); },
          this)),
      covers_(new Covers(model, this)) {
    setObjectName(QStringLiteral("shotListView"));
    setFocusPolicy(Qt::ClickFocus);
    // The context holds references to drops_ and covers_, so both are made in the initialiser list
    // before it. followScenes passes it to each new block, so it must be ready before the first
    // follow below.
    context_ = std::make_unique<ShotListContext>(ShotListContext{
        model, board, *drops_, *covers_, std::move(askForPhoto), [this](const QUuid& shot) { pick(shot); },
        [this](const QUuid& shot, int by) { step(shot, by); }});
    // Read before build, which checks the mode button that matches. With nothing stored it is
    // false, the table.
    storyboard_ = ProgramSettings::value(QLatin1String(kViewKey), false).toBool();
    build();
    using F = WendleModel::Field;
    ModelFields::follow(model_, this, {F::boards}, [this] { follow(); });
    // A new pick changes only how blocks are drawn, so they are redrawn without a full follow.
    ModelFields::follow(model_, this, {F::pickedShot}, [this] {
        for (auto& [id, block] : blocks_) block->redraw();
    });
    follow();
}

ShotListView::~ShotListView() {
    // Leaving the tab gives up the wait for the phones' ticks.
    if (ticks_) ticks_->future().cancel();
}

void ShotListView::build() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // No Tab stop of its own (nor the keyboard's place when the tab opens): Tab goes to the controls.
    scroll_->setFocusPolicy(Qt::NoFocus);
    // Made before buildHeader and buildEmptyState, which both use it as the parent of their
    // widgets.
    content_ = new ShotListContent(model_, scroll_);
    auto* list = new QVBoxLayout(content_);
    list->setContentsMargins(kListSide, 24, kListSide, 60);
    list->setSpacing(0);
    list->addWidget(buildHeader());
    list->addSpacing(20);
    empty_ = buildEmptyState();
    list->addWidget(empty_);
    scenesLayout_ = new QVBoxLayout;
    scenesLayout_->setSpacing(0);
    list->addLayout(scenesLayout_);
    foot_ = new QPushButton(Look::icon(QStringLiteral("plus")), ShotListWords::addAScene(), content_);
    foot_->setObjectName(QStringLiteral("addSceneFoot"));
    foot_->setFlat(true);
    foot_->setFont(planningFont(13, QFont::Medium));
    foot_->setCursor(Qt::PointingHandCursor);
    ReturnPress::on(foot_);
    connect(foot_, &QPushButton::clicked, this, [this] { model_.shots().addScene(board_); });
    list->addSpacing(18);
    auto* footRow = new QHBoxLayout;
    footRow->setContentsMargins(8, 0, 0, 0);
    footRow->addWidget(foot_);
    footRow->addStretch(1);
    list->addLayout(footRow);
    // Takes up the spare height, so a short list stays at the top of the page.
    list->addStretch(1);
    scroll_->setWidget(content_);
    // Scrolling moves content_ and a window resize reaches the viewport; eventFilter watches both
    // to find rows that have come near.
    content_->installEventFilter(this);
    scroll_->viewport()->installEventFilter(this);
    column->addWidget(scroll_, 1);
    // Outside the scroll area, so it stays in view while the list scrolls.
    strip_ = new ShotProgressStrip(this);
    column->addWidget(strip_);
}

QWidget* ShotListView::buildHeader() {
    auto* header = new QWidget(content_);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(12);
    auto* words = new QVBoxLayout;
    words->setSpacing(4);
    title_ = new PlanningLabel(QString(), planningFont(34, QFont::Black, -1.4), Planning::ink(), header);
    // The board's title is the user's, of any length: it wraps, leaving the buttons beside it their place.
    title_->setWordWrap(true);
    words->addWidget(title_);
    counts_ = new PlanningLabel(QString(), Look::digitsFont(12.5), Planning::inkSoft(), header);
    words->addWidget(counts_);
    // The title takes the room the buttons leave.
    row->addLayout(words, 1);

    modeSwitch_ = new QWidget(header);
    // 200 wide, or as wide as its words need in the desktop's font.
    modeSwitch_->setMinimumWidth(200);
    auto* modes = new QHBoxLayout(modeSwitch_);
    modes->setContentsMargins(0, 0, 0, 0);
    modes->setSpacing(0);
    auto* group = new QButtonGroup(modeSwitch_);
    group->setExclusive(true);
    QToolButton* table = modeButton(ShotListWords::table(), QStringLiteral("list.bullet"), modeSwitch_);
    table->setObjectName(QStringLiteral("tableMode"));
    QToolButton* story = modeButton(ShotListWords::storyboard(), QStringLiteral("square.grid.3x2"), modeSwitch_);
    story->setObjectName(QStringLiteral("storyboardMode"));
    group->addButton(table);
    group->addButton(story);
    modes->addWidget(table);
    modes->addWidget(story);
    (storyboard_ ? story : table)->setChecked(true);
    // clicked, not toggled: setStoryboard calls setChecked itself, and clicked does not fire for
    // that, so the call does not come back here.
    connect(table, &QToolButton::clicked, this, [this] { setStoryboard(false); });
    connect(story, &QToolButton::clicked, this, [this] { setStoryboard(true); });
    row->addWidget(modeSwitch_, 0, Qt::AlignBottom);

    addShot_ = shotListButton(ShotListWords::addShot(), QStringLiteral("plus"), header);
    connect(addShot_, &QPushButton::clicked, this, [this] {
        const WendleModel::BoardHandle board = model_.boardHandle(board_);
        // Index of the last scene: 2 for three scenes, 0 when there are none or the board is gone.
        // The emptiness test keeps it from becoming -1.
        const std::int64_t last = board && !board->scenes.empty() ? std::int64_t(board->scenes.size()) - 1 : 0;
        model_.shots().setAddShot(AddShotDraft(board_, last));
    });
    row->addWidget(addShot_, 0, Qt::AlignBottom);
    addScene_ = shotListButton(ShotListWords::addScene(), QStringLiteral("text.badge.plus"), header);
    connect(addScene_, &QPushButton::clicked, this, [this] { model_.shots().addScene(board_); });
    row->addWidget(addScene_, 0, Qt::AlignBottom);
    copy_ = shotListButton(ShotListWords::copyAsCsv(), QStringLiteral("doc.on.doc"), header);
    copy_->setToolTip(ShotListWords::copyHelp());
    connect(copy_, &QPushButton::clicked, this, &ShotListView::copy);
    row->addWidget(copy_, 0, Qt::AlignBottom);
    return header;
}

QWidget* ShotListView::buildEmptyState() {
    auto* empty = new QWidget(content_);
    empty->setObjectName(QStringLiteral("shotListEmpty"));
    auto* column = new QVBoxLayout(empty);
    column->setContentsMargins(0, 90, 0, 90);
    column->setSpacing(10);
    auto* symbol = new SymbolLabel(QStringLiteral("list.bullet.rectangle"),
                                   [](const QPalette& p) { return Planning::systemBlue(p); }, 30, empty);
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    column->addWidget(new PlanningLabel(ShotListWords::noShotListYet(), planningFont(24, QFont::Black, -0.8),
                                        Planning::ink(), empty),
                      0, Qt::AlignHCenter);
    auto* help = new PlanningLabel(ShotListWords::emptyHelp(), planningFont(13), Planning::inkSoft(), empty);
    help->setWordWrap(true);
    help->setAlignment(Qt::AlignCenter);
    column->addWidget(help);
    column->addSpacing(6);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    QPushButton* shot = shotListButton(ShotListWords::addAShot(), QStringLiteral("plus"), empty);
    // follow finds this button and emptyAddScene by object name and relies on getting them, so a
    // name must be changed in both places.
    shot->setObjectName(QStringLiteral("emptyAddShot"));
    shot->setDefault(true);
    offerAdding(*shot, true);
    connect(shot, &QPushButton::clicked, this, [this] { model_.shots().setAddShot(AddShotDraft(board_, 0)); });
    buttons->addWidget(shot);
    QPushButton* scene = shotListButton(ShotListWords::addAScene(), QStringLiteral("text.badge.plus"), empty);
    scene->setObjectName(QStringLiteral("emptyAddScene"));
    connect(scene, &QPushButton::clicked, this, [this] { model_.shots().addScene(board_); });
    buttons->addWidget(scene);
    buttons->addStretch(1);
    column->addLayout(buttons);
    return empty;
}

// The mode buttons are not kept as members; this lookup and the one below depend on the object
// names set in buildHeader.
QAbstractButton* ShotListView::tableButton() const { return modeSwitch_->findChild<QToolButton*>(QStringLiteral("tableMode")); }

QAbstractButton* ShotListView::storyboardButton() const {
    return modeSwitch_->findChild<QToolButton*>(QStringLiteral("storyboardMode"));
}

void ShotListView::setStoryboard(bool on) {
    ProgramSettings::setValue(QLatin1String(kViewKey), on);
    (on ? storyboardButton() : tableButton())->setChecked(true);
    // Without a change of mode the blocks are left alone; with one, follow passes the new mode to
    // each of them.
    if (on == storyboard_) return;
    storyboard_ = on;
    follow();
}

void ShotListView::follow() {
    const WendleModel::BoardHandle board = model_.boardHandle(board_);
    // A board that went while shown draws nothing new; the screen closes.
    if (!board) return;
    // Counted anew each time rather than kept up to date: scenes of 3 and 2 shots with one done in
    // each give 5 and 2.
    std::size_t shots = 0, done = 0;
    for (const ShotScene& scene : board->scenes) {
        shots += scene.shots.size();
        done += std::size_t(std::count_if(scene.shots.begin(), scene.shots.end(), [](const Shot& s) { return s.done; }));
    }
    // A title written as one long run (a file's name) may break anywhere too.
    title_->setText(withBreaksInLongRuns(board->title.isEmpty() ? ShotListWords::shotList() : board->title, kUnbrokenRun));
    counts_->setText(ShotListWords::counts(shots, board->scenes.size(), done));
    copy_->setEnabled(shots > 0);
    // The empty state goes by scenes, while copying and the strip go by shots. A board with one
    // scene and no shots shows the scene and the foot button, with Copy off and the strip hidden.
    empty_->setVisible(board->scenes.empty());
    foot_->setVisible(!board->scenes.empty());
    // Comes before the enabling below, so that blocks made in this call are switched on or off
    // with the rest.
    followScenes(*board);
    // A board on the other computer is only read here: its list still scrolls,
    // shows as a table or a storyboard and is copied, but nothing in it changes.
    const bool changeable = !model_.isAway(board_);
    for (QPushButton* add : {addShot_, addScene_, foot_}) add->setEnabled(changeable);
    // Restyled only when the enabled state really flips, since offerAdding builds a new icon and
    // style sheet each time.
    if (auto* shot = empty_->findChild<QPushButton*>(QStringLiteral("emptyAddShot")); shot->isEnabled() != changeable)
        offerAdding(*shot, changeable);
    empty_->findChild<QPushButton*>(QStringLiteral("emptyAddScene"))->setEnabled(changeable);
    for (auto& [id, block] : blocks_) block->setEnabled(changeable);
    strip_->setVisible(shots > 0);
    strip_->follow(*board);
}

// Matches blocks to scenes by id, so a scene that stays keeps its widget and one that moves is
// only laid out again. New scenes get new blocks, and blocks whose scene is gone are dropped. The
// layout and the Tab order are touched only when the order of ids differs from last time.
void ShotListView::followScenes(const Board& board) {
    std::vector<QUuid> order;
    std::map<QUuid, SceneBlock*> kept;
    int room = firstRoom();
    for (std::size_t i = 0; i < board.scenes.size(); ++i) {
        const ShotScene& scene = board.scenes[i];
        order.push_back(scene.id);
        const auto found = blocks_.find(scene.id);
        SceneBlock* block = found != blocks_.end()
                                ? found->second
                                : new SceneBlock(*context_, [this](const QUuid& id) { removeScene(id); }, content_);
        // Each block found is taken out of blocks_, so what remains after the loop is exactly the
        // blocks whose scenes are gone.
        if (found != blocks_.end()) blocks_.erase(found);
        // Each scene's own frame is taken off before its block is told how much room is left. From
        // 2160 the first block is given 2030. There is no floor at zero: counting frames alone,
        // the seventeenth scene gets 2160 - 2210 = -50.
        room -= kGuessedSceneFrame;
        block->follow(scene, int(i), board.created, storyboard_, room);
        kept.emplace(scene.id, block);
    }
    for (auto& [id, block] : blocks_) {
        scenesLayout_->removeWidget(block);
        // The block stays a child of content_ until deleteLater takes effect, so it is hidden now.
        // Deleting later also lets a block finish if one of its own calls led here.
        block->hide();
        block->deleteLater();
    }
    blocks_ = std::move(kept);
    if (order != order_) {
        order_ = std::move(order);
        // All blocks come out and go back in by order_, because the map is sorted by id and not by
        // place in the board.
        for (auto& [id, block] : blocks_) scenesLayout_->removeWidget(block);
        for (const QUuid& id : order_) scenesLayout_->addWidget(blocks_.at(id));
        // Tab goes from the tab's own buttons (Copy the last) through the scenes as shown to "Add a scene".
        QWidget* before = copy_;
        // before is always the last stop chained so far, and each setTabOrder hangs the next one
        // after it. The empty state's buttons come between Copy and the scenes.
        for (QWidget* stop : SceneBlock::keyStopsOf(empty_)) {
            QWidget::setTabOrder(before, stop);
            before = stop;
        }
        // chainKeys returns the widget that the next block is to be chained after, so the blocks
        // must be visited in the order shown.
        for (const QUuid& id : order_) before = blocks_.at(id)->chainKeys(before);
        QWidget::setTabOrder(before, foot_);
    }
    makeNear();
}

void ShotListView::makeNear() {
    // Looks twice: at once with the places the blocks have now, and again from the event queue,
    // when pending layout work may have moved them. Ten calls in a row look at once ten times but
    // queue a single later look.
    makeNearNow();
    if (makeNearQueued_) return;
    makeNearQueued_ = true;
    QMetaObject::invokeMethod(this, [this] {
        // Cleared before the look, because making rows can resize the content, and the makeNear
        // that follows from eventFilter must be able to queue another.
        makeNearQueued_ = false;
        makeNearNow();
    }, Qt::QueuedConnection);
}

void ShotListView::makeNearNow() {
    // Nothing is made while the tab is hidden; showEvent calls makeNear when it appears.
    if (!content_->isVisible()) return;
    // What the scroll area shows, and a screen above and below it.
    const QSize seen = scroll_->viewport()->size();
    // content_->y() is minus the scrolled distance. Scrolled by 500 in a viewport 800 high, the
    // area starts at 500 - 800 = -300 and is 2400 high, so it ends at 2100, around the visible 500
    // to 1300.
    const QRect near(QPoint(-content_->x(), -content_->y() - seen.height()), QSize(seen.width(), 3 * seen.height()));
    // Blocks away from the area are skipped; the others get it in their own coordinates. For a
    // block at y 1000, an area from -300 becomes one from -1300.
    for (auto& [id, block] : blocks_)
        if (block->isVisible() && block->geometry().intersects(near)) block->makeNear(near.translated(-block->pos()));
}

bool ShotListView::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((watched == content_ && (type == QEvent::Move || type == QEvent::Resize)) ||
        (watched == scroll_->viewport() && type == QEvent::Resize))
        makeNear();
    // The event is only watched, not consumed, so scrolling and resizing go on as usual.
    return QWidget::eventFilter(watched, event);
}

std::vector<SceneBlock*> ShotListView::scenes() const {
    std::vector<SceneBlock*> out;
    // Goes by order_, as blocks_ alone would give the scenes sorted by id.
    for (const QUuid& id : order_) out.push_back(blocks_.at(id));
    return out;
}

void ShotListView::copy() {
    // The button says "copied" only when the model reports that it did copy.
    if (!model_.shots().copyShotListCSV(board_, *pasteboard_)) return;
    copied_ = true;
    copy_->setText(ShotListWords::copied());
    copy_->setIcon(Look::icon(QStringLiteral("checkmark")));
}

QMessageBox* ShotListView::removeQuestion() const { return question_; }

void ShotListView::removeScene(const QUuid& scene) {
    const WendleModel::BoardHandle board = model_.boardHandle(board_);
    // While question_ is set, a further request is dropped, so two questions cannot stand at once.
    if (!board || question_) return;
    const auto found = std::find_if(board->scenes.begin(), board->scenes.end(),
                                    [&](const ShotScene& s) { return s.id == scene; });
    if (found == board->scenes.end()) return;
    // An empty scene holds no shots to lose, so it goes without a question.
    if (found->shots.empty()) {
        model_.shots().removeScene(scene, board_);
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Warning, ShotListWords::removeSceneTitle(), ShotListWords::removeSceneTitle(),
                                QMessageBox::NoButton, window());
    box->setObjectName(QStringLiteral("removeSceneQuestion"));
    box->setInformativeText(ShotListWords::removeSceneMessage());
    QPushButton* remove = box->addButton(ShotListWords::removeSceneAnd(found->shots.size()), QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(ShotListWords::cancel(), QMessageBox::RejectRole);
    // Cancel answers both Return and Escape, so removing the scene takes a deliberate choice of
    // the other button.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The box belongs to the window and may outlast this view. With this as the connection's
    // context, an answer given after the view is gone does nothing. The scene is kept by id, not
    // by pointer, because the board can change while the question is open.
    connect(box, &QMessageBox::finished, this, [this, box, remove, scene] {
        if (box->clickedButton() == remove) model_.shots().removeScene(scene, board_);
    });
    question_ = box;
    box->open();
}

void ShotListView::pick(const QUuid& shot) {
    // Typing ends first, then the pick takes the other kinds of focus away.
    if (QWidget* focus = window()->focusWidget()) focus->clearFocus();
    // The view itself takes the keyboard, so the delete key pressed next arrives in keyPressEvent.
    setFocus(Qt::MouseFocusReason);
    model_.setPickedShot(shot);
}

void ShotListView::step(const QUuid& shot, int by) {
    const WendleModel::BoardHandle board = model_.boardHandle(board_);
    if (!board) return;
    const std::optional<ShotDropTarget> to = ShotDrop::step(board->scenes, shot, by);
    // No target means there is nowhere to move: the model and the focus are left as they are.
    if (!to) return;
    ShotDrop::land(model_.shots(), board_, shot, *to);
    // A shot moved to another scene is shown by a row or tile made anew.
    for (SceneBlock* block : scenes()) {
        QWidget* shown = nullptr;
        if (ShotRow* row = block->row(shot)) shown = row->handle();
        else if (StoryTile* tile = block->tile(shot)) shown = tile->handle();
        if (!shown) continue;
        // A handle that kept the focus is left alone, so no needless focus change is set off.
        if (!shown->hasFocus()) shown->setFocus(Qt::OtherFocusReason);
        return;
    }
}

void ShotListView::keyPressEvent(QKeyEvent* event) {
    const auto command = KeyBindings::commandFor(*event);
    // The key is taken only when a shot is picked and askDeleteShot holds nothing. Otherwise it
    // goes on to QWidget like any other key.
    if (command == KeyBindings::Command::deletePicked && model_.pickedShot() && !model_.shots().askDeleteShot()) {
        model_.picking().deletePicked(board_);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ShotListView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    makeNear();
    // Once in the life of the view, not at every showing. The flag is set before asking, so an
    // attempt that stops early is not repeated either.
    if (!askedTicks_) {
        askedTicks_ = true;
        askPhoneTicks();
    }
}

void ShotListView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The blocks are redrawn so that colours taken from the old palette do not linger.
    if (event->type() == QEvent::PaletteChange)
        for (auto& [id, block] : blocks_) block->redraw();
}

void ShotListView::askPhoneTicks() {
    const WendleModel::BoardHandle board = model_.boardHandle(board_);
    // There is something to fetch only when the board has a phone list that is on and has been
    // sent; the server must also be online.
    if (!board || !board->phone || !board->phone->isOn() || !board->phone->sent) return;
    if (!model_.shareServer().online()) return;
    ticks_ = new QFutureWatcher<void>(this);
    const QUuid id = board_;
    // Connected before setFuture below, so a future that is already finished still gets its signal
    // through.
    connect(ticks_, &QFutureWatcherBase::finished, this, [this, id] {
        QFuture<void> done = ticks_->future();
        ticks_->deleteLater();
        // Set to null once the answer is in, so the destructor does not cancel through a watcher
        // about to be deleted. The future was copied out first and is still needed below.
        ticks_ = nullptr;
        try {
            // The future has finished, so this does not block; it is called because it throws
            // again any exception the fetch ended with, which is then logged instead of escaping
            // into the event loop.
            done.waitForFinished();
        } catch (...) {
            PhoneTicks::logFetchFailure(id);
        }
    });
    ticks_->setFuture(QFuture<void>(model_.phoneTicks().takePhoneTicks(board_)));
}

}  // namespace wendle
