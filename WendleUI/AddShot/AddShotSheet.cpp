#include "WendleUI/AddShot/AddShotSheet.h"

#include "WendleModel/Shots/BoardShots.h"
#include "WendleUI/AddShot/AddShotPictureGrid.h"
#include "WendleUI/AddShot/AddShotPictureList.h"
#include "WendleUI/AddShot/AddShotWords.h"
#include "WendleUI/Small/CardLabel.h"
#include "WendleUI/Small/FlowChip.h"
#include "WendleUI/Small/FlowChips.h"
#include "WendleUI/Small/SheetRoom.h"
#include "WendleUI/Small/SwitchSegment.h"
#include "WendleUI/Small/WordsAsCopy.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace wendle {

namespace {

// The draft's two sources, as the switch's button ids.
constexpr int kBoardSourceId = 0;
constexpr int kUploadSourceId = 1;

QPushButton* sourceButton(const QString& title, int width, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    button->setCheckable(true);
    button->setAutoDefault(false);
    button->setMinimumWidth(width);
    SwitchSegment::style(*button, QStringLiteral("3px 10px"), true);
    return button;
}

}  // namespace

AddShotSheet::AddShotSheet(WendleModel& model, AddShotDraft draft, QWidget* parent)
    : QDialog(parent), model_(model), d_(std::move(draft)) {
    setObjectName(QStringLiteral("addShotSheet"));
    setWindowTitle(AddShotWords::title());
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(16);

    auto* titleBlock = new QVBoxLayout;
    titleBlock->setSpacing(3);
    titleBlock->addWidget(new PlanningLabel(AddShotWords::title(), planningFont(22, QFont::Black, -0.8), Planning::ink(), this));
    subtitle_ = new PlanningLabel(QString(), planningFont(12.5), Planning::inkSoft(), this);
    subtitle_->setObjectName(QStringLiteral("addShotSubtitle"));
    // The scene's title is the user's, of any length: it wraps, never cut off.
    subtitle_->setWordWrap(true);
    titleBlock->addWidget(subtitle_);
    column->addLayout(titleBlock);

    summary_ = new WordsAsCopy<QLineEdit>(d_.summary, this);
    summary_->setObjectName(QStringLiteral("addShotSummary"));
    summary_->setPlaceholderText(AddShotWords::summaryPlaceholder());
    summary_->setFont(planningFont(14));
    summary_->setMinimumHeight(30);
    summary_->setAccessibleName(AddShotWords::whatsTheShot());
    column->addWidget(group(AddShotWords::whatsTheShot(), QString(), summary_));

    scenes_ = new FlowChips(this);
    scenes_->setObjectName(QStringLiteral("addShotScenes"));
    // A film of a hundred scenes and more: their chips scroll, so the sheet keeps to the screen.
    sceneScroll_ = new QScrollArea(this);
    sceneScroll_->setObjectName(QStringLiteral("addShotSceneScroll"));
    sceneScroll_->setFrameShape(QFrame::NoFrame);
    sceneScroll_->setFocusPolicy(Qt::NoFocus);
    sceneScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sceneScroll_->setWidgetResizable(true);
    sceneScroll_->setWidget(scenes_);
    // Its height is the chips' (or less, to scroll), set as the sheet is fitted.
    sceneScroll_->setFixedHeight(0);
    // The sheet's own page shows through, as behind the other chip rows.
    sceneScroll_->viewport()->setAutoFillBackground(false);
    scenes_->setAutoFillBackground(false);
    sceneRow_ = group(AddShotWords::scene(), QString(), sceneScroll_);
    column->addWidget(sceneRow_);
    framings_ = new FlowChips(this);
    framings_->setObjectName(QStringLiteral("addShotFramings"));
    column->addWidget(group(AddShotWords::framing(), AddShotWords::framingHelp(), framings_));
    movements_ = new FlowChips(this);
    movements_->setObjectName(QStringLiteral("addShotMovements"));
    column->addWidget(group(AddShotWords::movement(), QString(), movements_));

    auto* frame = new QWidget(this);
    auto* frameColumn = new QVBoxLayout(frame);
    frameColumn->setContentsMargins(0, 0, 0, 0);
    frameColumn->setSpacing(8);
    frameColumn->addWidget(sourceSwitch());
    noPictures_ = new PlanningLabel(AddShotWords::noPictures(), planningFont(12), Planning::inkFaint(), frame);
    noPictures_->setObjectName(QStringLiteral("addShotNoPictures"));
    noPictures_->setContentsMargins(0, 8, 0, 8);
    grid_ = new AddShotPictureGrid(model_, frame);
    grid_->setAccessibleName(AddShotWords::fromTheBoard());
    well_ = new AddShotWell(frame);
    frameColumn->addWidget(noPictures_);
    frameColumn->addWidget(grid_);
    frameColumn->addWidget(well_);
    column->addWidget(group(AddShotWords::frame(), QString(), frame));

    auto* footer = new QHBoxLayout;
    footer_ = new PlanningLabel(QString(), planningFont(13), Planning::inkSoft(), this);
    footer_->setObjectName(QStringLiteral("addShotFooter"));
    footer->addWidget(footer_);
    footer->addStretch(1);
    cancel_ = new QPushButton(AddShotWords::cancel(), this);
    cancel_->setAutoDefault(false);
    add_ = new QPushButton(QIcon::fromTheme(QStringLiteral("list-add")), AddShotWords::addShot(), this);
    add_->setObjectName(QStringLiteral("addShotAdd"));
    add_->setDefault(true);
    footer->addWidget(cancel_);
    footer->addWidget(add_);
    column->addLayout(footer);

    connect(summary_, &QLineEdit::textEdited, this, [this](const QString& text) { d_.summary = text; });
    connect(scenes_, &FlowChips::picked, this, [this](int scene) {
        d_.scene = scene;
        refresh();
    });
    connect(framings_, &FlowChips::picked, this, [this](int framing) {
        d_.framing = allFramings[std::size_t(framing)];
        refresh();
    });
    connect(movements_, &FlowChips::picked, this, [this](int movement) {
        d_.movement = allMovements[std::size_t(movement)];
        refresh();
    });
    connect(sources_, &QButtonGroup::idClicked, this, [this](int source) {
        d_.source = source == kUploadSourceId ? AddShotDraft::Source::upload : AddShotDraft::Source::board;
        refresh();
    });
    connect(grid_, &AddShotPictureGrid::picked, this, &AddShotSheet::pickPicture);
    connect(well_, &AddShotWell::chosen, this, [this](const QString& photo) {
        d_.photo = photo;
        refresh();
    });
    // Cancel drops the draft; the presenter closes the sheet. Escape rejects,
    // which the presenter answers the same way.
    connect(cancel_, &QPushButton::clicked, this, [this] { model_.shots().setAddShot(std::nullopt); });
    connect(add_, &QPushButton::clicked, this, &AddShotSheet::addShot);
    // A thumbnail read after the well was shown makes the well taller.
    connect(well_, &AddShotWell::thumbnailShown, this, &AddShotSheet::fitHeight);
    connect(&model_, &WendleModel::changed, this, [this](WendleModel::Field field) {
        if (field == WendleModel::Field::boards) refreshBoard();
    });

    refreshBoard();
}

QWidget* AddShotSheet::group(const QString& label, const QString& help, QWidget* content) {
    auto* box = new QWidget(this);
    auto* parts = new QVBoxLayout(box);
    parts->setContentsMargins(0, 0, 0, 0);
    parts->setSpacing(7);
    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    head->addWidget(new CardLabel(label, box), 0, Qt::AlignVCenter);
    if (!help.isEmpty())
        head->addWidget(new PlanningLabel(help, planningFont(11), Planning::inkFaint(), box), 0, Qt::AlignVCenter);
    head->addStretch(1);
    parts->addLayout(head);
    content->setParent(box);
    parts->addWidget(content);
    return box;
}

QWidget* AddShotSheet::sourceSwitch() {
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    sources_ = new QButtonGroup(row);
    sources_->setExclusive(true);
    fromBoard_ = sourceButton(AddShotWords::fromTheBoard(), 130, row);
    fromBoard_->setObjectName(QStringLiteral("addShotFromBoard"));
    fromBoard_->setIcon(QIcon::fromTheme(QStringLiteral("view-grid")));
    upload_ = sourceButton(AddShotWords::upload(), 100, row);
    upload_->setObjectName(QStringLiteral("addShotUpload"));
    upload_->setIcon(QIcon::fromTheme(QStringLiteral("document-open")));
    sources_->addButton(fromBoard_, kBoardSourceId);
    sources_->addButton(upload_, kUploadSourceId);
    line->addWidget(fromBoard_);
    line->addWidget(upload_);
    // Beside the switch: a word of what is to come, with nothing to press.
    generate_ = new PlanningLabel(QStringLiteral("✦ ") + AddShotWords::generateLater(), planningFont(11.5), Planning::inkFaint(), row);
    generate_->setObjectName(QStringLiteral("addShotGenerate"));
    generate_->setToolTip(AddShotWords::generateTip());
    line->addSpacing(14);
    line->addWidget(generate_);
    line->addStretch(1);
    return row;
}

void AddShotSheet::refreshBoard() {
    const WendleModel::BoardHandle board = model_.boardHandle(d_.boardID);
    boardExists_ = board != nullptr;
    sceneTitles_.clear();
    std::vector<MediaItem> pictures;
    if (board) {
        for (const ShotScene& scene : board->scenes) sceneTitles_.push_back(scene.title);
        pictures = board->allMedia();
    }
    // The chosen picture as the board has it now; gone from it, none is chosen.
    if (d_.boardPicture) {
        const auto now = std::find_if(pictures.begin(), pictures.end(),
                                      [&](const MediaItem& p) { return p.id == d_.boardPicture->id; });
        d_.boardPicture = now == pictures.end() ? std::nullopt : std::optional<MediaItem>(*now);
    }
    grid_->pictures().setPictures(std::move(pictures));
    refresh();
}

void AddShotSheet::refresh() {
    const bool sceneInRange = boardExists_ && d_.scene >= 0 && std::size_t(d_.scene) < sceneTitles_.size();
    subtitle_->setVisible(sceneInRange);
    if (sceneInRange) subtitle_->setText(AddShotWords::toScene(int(d_.scene) + 1, sceneTitles_[std::size_t(d_.scene)]));

    sceneRow_->setVisible(boardExists_ && sceneTitles_.size() > 1);
    std::vector<FlowChips::Item> scenes;
    for (std::size_t i = 0; i < sceneTitles_.size() && sceneTitles_.size() > 1; ++i)
        scenes.push_back({int(i), AddShotWords::sceneChip(int(i) + 1), std::int64_t(i) == d_.scene});
    scenes_->setItems(scenes);
    std::vector<FlowChips::Item> framings;
    for (std::size_t i = 0; i < allFramings.size(); ++i)
        framings.push_back({int(i), name(allFramings[i]), allFramings[i] == d_.framing});
    framings_->setItems(framings);
    std::vector<FlowChips::Item> movements;
    for (std::size_t i = 0; i < allMovements.size(); ++i)
        movements.push_back({int(i), name(allMovements[i]), allMovements[i] == d_.movement});
    movements_->setItems(movements);

    const bool fromBoard = d_.source == AddShotDraft::Source::board;
    fromBoard_->setChecked(fromBoard);
    upload_->setChecked(!fromBoard);
    const bool anyPictures = grid_->pictures().rowCount() > 0;
    noPictures_->setVisible(fromBoard && !anyPictures);
    grid_->setVisible(fromBoard && anyPictures);
    well_->setVisible(!fromBoard);
    grid_->pictures().setSelected(d_.boardPicture ? std::optional<QUuid>(d_.boardPicture->id) : std::nullopt);
    well_->setPhoto(d_.photo);
    footer_->setText(AddShotWords::footer(d_.framing, d_.movement));
    orderTabs();
    fitHeight();
}

int AddShotSheet::heightOfRows() {
    // The scene row's measures taken afresh, with the chips' new height (not yet shown, the sheet's
    // widgets tell their layouts nothing).
    for (QWidget* w : {static_cast<QWidget*>(sceneScroll_), sceneRow_}) {
        w->updateGeometry();
        if (w->layout()) w->layout()->invalidate();
    }
    layout()->invalidate();
    return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(kWidth) : layout()->totalSizeHint().height();
}

void AddShotSheet::fitHeight() {
    // As tall as the rows shown need at the sheet's width (the chip rows wrap); where that runs past
    // the screen, the scene chips are held lower, down to two lines, and scroll. Their height is set
    // once, to what it ends at: grown on the way, the row would lose the place it was scrolled to.
    int tall = heightOfRows();
    if (!sceneRow_->isHidden()) {
        const int chips = scenes_->heightForWidth(kWidth - 2 * kPadding);
        const int others = tall - sceneScroll_->minimumHeight();
        const int held = std::min(chips, std::max(SheetRoom::onScreen(*this) - others, 2 * FlowChip::kHeight + FlowChips::kSpacing));
        if (held != sceneScroll_->minimumHeight()) {
            sceneScroll_->setFixedHeight(held);
            tall = heightOfRows();
        }
    }
    setFixedHeight(tall);
}

bool AddShotSheet::focusNextPrevChild(bool next) {
    if (!QDialog::focusNextPrevChild(next)) return false;
    // Tab comes to a scene chip from outside its scrolling row: the row brings it into view.
    if (QWidget* chip = focusWidget(); chip && sceneScroll_->isAncestorOf(chip)) sceneScroll_->ensureWidgetVisible(chip, 0, 0);
    return true;
}

void AddShotSheet::showChosenScene() {
    for (FlowChip* chip : scenes_->chips())
        if (chip->isOn()) sceneScroll_->ensureWidgetVisible(chip, 0, 0);
}

void AddShotSheet::orderTabs() {
    // Chips are made as their rows fill, after the buttons: Tab is told the order.
    std::vector<QWidget*> order{summary_};
    for (FlowChips* row : {scenes_, framings_, movements_})
        for (FlowChip* chip : row->chips()) order.push_back(chip);
    order.insert(order.end(), {fromBoard_, upload_, grid_, well_->chooseButton(), cancel_, add_});
    for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void AddShotSheet::pickPicture(int row) {
    const MediaItem* picture = grid_->pictures().pictureAt(row);
    if (!picture) return;
    if (d_.boardPicture && d_.boardPicture->id == picture->id) d_.boardPicture.reset();
    else d_.boardPicture = *picture;
    refresh();
}

void AddShotSheet::addShot() {
    // The shot list takes the draft as it stands; the commit closes the sheet,
    // a moment later: a second press before then would add the shot again.
    if (added_) return;
    added_ = true;
    BoardShots& shots = model_.shots();
    shots.setAddShot(d_);
    shots.commitAddShot();
}

void AddShotSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    summary_->setFocus(Qt::OtherFocusReason);
    // Shown, the sheet's frame and screen are known; the chips are placed once the layout has run.
    fitHeight();
    QMetaObject::invokeMethod(this, &AddShotSheet::showChosenScene, Qt::QueuedConnection);
}

void AddShotSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Planning::page().in(this));
}

void AddShotSheet::registerWith(SheetPresenter& presenter) {
    SheetPresenter::Row row;
    row.order = 7;
    row.name = QStringLiteral("addShot");
    row.wanted = [](WendleModel& m) { return m.shots().addShot().has_value(); };
    row.key = [](WendleModel& m) { return m.shots().addShot() ? m.shots().addShot()->id.toString() : QString(); };
    row.make = [](WendleModel& m, QWidget* parent) -> QDialog* { return new AddShotSheet(m, *m.shots().addShot(), parent); };
    row.dismissed = [](WendleModel& m) { m.shots().setAddShot(std::nullopt); };
    row.watch = [](WendleModel& m, QObject* context, std::function<void()> asked) {
        QObject::connect(&m.shots(), &BoardShots::changed, context, std::move(asked));
    };
    presenter.add(std::move(row));
}

}  // namespace wendle
