#include "VeskarUI/Intro/DriveStep.h"
#include "VeskarModel/Setup/IntroFlow.h"

#include "Common/PlatformWords.h"
#include "VeskarUI/Intro/IntroButtons.h"
#include "VeskarUI/Intro/IntroTexts.h"
#include "VeskarUI/Intro/IntroTile.h"
#include "VeskarUI/Intro/StepDots.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/InkLabel.h"
#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/SymbolLabel.h"
#include "VeskarUI/Kit/PickRow.h"
#include "VeskarUI/Kit/SetupButton.h"
#include "VeskarUI/Kit/SetupHeading.h"
#include "VeskarUI/Kit/Shapes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QPointer>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace {

using IntroDrive = AppModel::IntroDrive;

QLabel* symbolLabel(const QString& symbol, double opacity, QWidget* parent) {
    auto* mark = new SymbolLabel(symbol, [opacity](const QPalette& p) { return Look::ink(p, opacity); }, 16, parent);
    mark->setFixedWidth(22);
    mark->setAlignment(Qt::AlignCenter);
    return mark;
}

// A symbol and two lines, the way every row of the list is laid out.
QLabel* fillRow(QHBoxLayout* row, QWidget* owner, const QString& symbol, bool faint, const QString& name,
                const QString& detail) {
    row->addWidget(symbolLabel(symbol, faint ? Look::secondary : 1.0, owner));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // A name wider than the row (a long label or mount point's name) takes a
    // second line and is then cut, whole in its tip, so the row and its mark
    // stay inside the list (a button's own policy keeps it as wide as its text).
    owner->setSizePolicy(QSizePolicy::Preferred, owner->sizePolicy().verticalPolicy());
    auto* title = new LineLimitedLabel(2, owner);
    title->setFont(Look::font(14, QFont::DemiBold));
    title->setText(name);
    texts->addWidget(title);
    QLabel* second = inkLabel(detail, Look::font(12), Look::secondary, owner);
    texts->addWidget(second);
    row->addLayout(texts, 1);
    return second;
}

}  // namespace

DriveStep::DriveStep(AppModel& model, QWidget* parent) : IntroPage(parent), model_(model) {
    setObjectName(QStringLiteral("driveStep"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(new SetupHeading(QStringLiteral("Where do you keep your footage?"),
                                       QStringLiteral("The drive you edit from. Veskar copies cards into it."), this));
    column->addWidget(plainLabel(QStringLiteral("Plugged in now"), Look::font(12, QFont::DemiBold), Look::secondary, this));

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("driveList"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setMaximumHeight(400);
    scroll_->viewport()->setAutoFillBackground(false);
    scroll_->installEventFilter(this);
    auto* list = new QWidget;
    list->setAutoFillBackground(false);
    listColumn_ = new QVBoxLayout(list);
    listColumn_->setContentsMargins(0, 0, 0, 0);
    listColumn_->setSpacing(8);
    scroll_->setWidget(list);
    list->installEventFilter(this);
    column->addWidget(scroll_);

    auto* info = new QHBoxLayout;
    info->setSpacing(6);
    auto* infoMark = new SymbolLabel(QStringLiteral("info.circle"),
                                     [](const QPalette& p) { return Look::ink(p, Look::secondary); }, 12, this);
    info->addWidget(infoMark, 0, Qt::AlignTop);
    info->addWidget(inkLabel(QStringLiteral("More drives can be added later in Settings."), Look::font(12),
                             Look::secondary, this),
                    1);
    column->addLayout(info);
    column->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(new StepDots(3, StepDots::totalFor(model_.introFlow().introLastPages().size()), this));
    buttons->addStretch(1);
    back_ = introButton(false, QStringLiteral("Back"), 92, false, [this] { model_.introFlow().introBack(); }, this);
    back_->setObjectName(QStringLiteral("back"));
    use_ = introButton(true, QString(), 132, true, [this] {
        const std::optional<IntroDrive> drive = chosen(offered_, model_.introFlow().introPick(), model_.introFlow().introComputerPicked());
        if (model_.introFlow().introComputerPicked()) {
            model_.introFlow().introUseComputer();
        } else if (drive) {
            model_.introFlow().introUse(*drive);
        }
    }, this);
    use_->setObjectName(QStringLiteral("use"));
    notNow_ = introButton(false, QStringLiteral("Not now"), 132, false, [this] { model_.introFlow().introNotNow(); }, this);
    notNow_->setObjectName(QStringLiteral("notNow"));
    buttons->addWidget(back_);
    buttons->addWidget(use_);
    buttons->addWidget(notNow_);
    column->addLayout(buttons);

    rebuildList();
    model_.introFlow().readIntroDrives();
    model_.computerFolders().readComputerSpace();
}

auto DriveStep::forwardFor(bool computerPicked, const std::optional<IntroDrive>& chosenDrive) -> Forward {
    if (computerPicked) return Forward::computer;
    if (chosenDrive) return Forward::drive;
    return Forward::notNow;
}

std::optional<AppModel::IntroDrive> DriveStep::chosen(const std::vector<IntroDrive>& offered,
                                                      const std::optional<QString>& pick, bool computerPicked) {
    if (computerPicked || !pick) return std::nullopt;
    for (const IntroDrive& d : offered) {
        if (d.id == *pick && !d.isCard) return d;
    }
    return std::nullopt;
}

SetupButton* DriveStep::forward() const { return use_->isHidden() ? notNow_ : use_; }

void DriveStep::refresh(AppModel::Field field) {
    using F = AppModel::Field;
    // Volumes come and go as drives, as cards and as volumes not known yet.
    // The model reads them off this thread and publishes them.
    if (field == F::mounts || field == F::drives || field == F::otherDrives || field == F::rolePrompt) {
        model_.introFlow().readIntroDrives();
        return;
    }
    if (field == F::introOffered) {
        if (model_.introFlow().introOffered().value_or(std::vector<IntroDrive>{}) != offered_)
            rebuildList();
        else
            showComputerSpace();
        return;
    }
    if (field == F::introPick || field == F::introComputerPicked) showPicks();
}

void DriveStep::rebuildList() {
    // Until the first read lands the page waits for a drive, as with none plugged in.
    offered_ = model_.introFlow().introOffered().value_or(std::vector<IntroDrive>{});
    const ListFocus focus = listFocus();
    while (QLayoutItem* item = listColumn_->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        // The "or" row is a layout: its divider and word go with it.
        if (QLayout* row = item->layout()) {
            while (QLayoutItem* inner = row->takeAt(0)) {
                if (QWidget* w = inner->widget()) w->deleteLater();
                delete inner;
            }
        }
        delete item;
    }
    rows_.clear();
    waiting_ = cards_ = nullptr;
    QWidget* list = scroll_->widget();
    const auto cardCount = std::count_if(offered_.begin(), offered_.end(), [](const IntroDrive& d) { return d.isCard; });
    const bool noDrive = cardCount == static_cast<long>(offered_.size());
    if (noDrive) {
        auto* tile = new IntroTile(QMargins(14, 14, 14, 14), 0, list);
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(new Spinner(16, tile));
        row->addWidget(plainLabel(QStringLiteral("Waiting for a drive\u2026"), Look::font(13), Look::secondary, tile), 1);
        tile->column()->addLayout(row);
        tile->setObjectName(QStringLiteral("waiting"));
        listColumn_->addWidget(tile);
        waiting_ = tile;
    }
    for (const IntroDrive& d : offered_) {
        if (d.isCard && cardCount >= 3) continue;
        auto* row = new PickRow(d.isCard ? PickRow::Mark::none : PickRow::Mark::trailing, 10, list);
        row->setObjectName(QStringLiteral("driveRow"));
        row->setAccessibleName(d.name);
        const QString detail = d.detail + (d.isWorking ? QStringLiteral(" \u00B7 your working drive") : QString());
        fillRow(row->body(), row, d.isCard ? QStringLiteral("sdcard") : QStringLiteral("externaldrive.fill"), d.isCard,
                d.name, detail);
        row->setDimmed(d.isCard);
        connect(row, &QAbstractButton::clicked, this, [this, id = d.id] {
            model_.introFlow().setIntroPick(id);
            model_.introFlow().setIntroComputerPicked(false);
        });
        listColumn_->addWidget(row);
        rows_.emplace_back(d.id, row);
    }
    if (cardCount >= 3) {
        auto* row = new PickRow(PickRow::Mark::none, 10, list);
        row->setObjectName(QStringLiteral("cardsRow"));
        fillRow(row->body(), row, QStringLiteral("sdcard"), true, QString::number(cardCount) + QStringLiteral(" cards"),
                QStringLiteral("SD cards \u00B7 cards aren't working drives"));
        row->setDimmed(true);
        listColumn_->addWidget(row);
        cards_ = row;
    }

    auto* orRow = new QHBoxLayout;
    orRow->setSpacing(10);
    orRow->addWidget(divider(list, 0.10), 1);
    orRow->addWidget(plainLabel(QStringLiteral("or"), Look::font(12), Look::tertiary, list));
    orRow->addWidget(divider(list, 0.10), 1);
    listColumn_->addLayout(orRow);
    computer_ = new PickRow(PickRow::Mark::trailing, 10, list);
    computer_->setObjectName(QStringLiteral("computerRow"));
    const QString title = QStringLiteral("No external drive? Use this ") + PlatformWords::computer;
    computer_->setAccessibleName(title);
    computerDetail_ = fillRow(computer_->body(), computer_, QStringLiteral("laptopcomputer"), false, title, QString());
    computerDetail_->setObjectName(QStringLiteral("computerDetail"));
    showComputerSpace();
    connect(computer_, &QAbstractButton::clicked, this, [this] { model_.introFlow().setIntroComputerPicked(true); });
    listColumn_->addWidget(computer_);
    listColumn_->addStretch(1);
    fitList(true);
    showPicks();
    restoreFocus(focus);
}

void DriveStep::showComputerSpace() {
    if (!computerDetail_) return;
    const std::optional<std::pair<int64_t, int64_t>> space = model_.computerFolders().computerSpace();
    computerDetail_->setText(IntroTexts::computerOptionDetail(space ? std::optional(space->first) : std::nullopt));
    // The room on this computer lands after the list was laid out, and its
    // line may take two lines then.
    fitList(true);
}

// The list takes the height of its rows, up to the most the page gives it:
// the scroll area keeps the hint of the first list otherwise, and shows a
// scroll bar once a row grows (the volumes or the room on this computer
// landed). Its lines wrap at the width the page gives the list. What the rows'
// layouts remember of their sizes is worked out again first (`fresh`): a line
// changed on a page not shown yet tells its row nothing. The list is fitted
// again whenever its layout or its width changes.
void DriveStep::fitList(bool fresh) {
    QWidget* list = scroll_->widget();
    list->ensurePolished();
    if (fresh) {
        for (QWidget* row : list->findChildren<QWidget*>()) row->updateGeometry();
        for (QLayout* layout : list->findChildren<QLayout*>()) layout->invalidate();
    }
    const int width = scroll_->width();
    int rows = list->sizeHint().height();
    if (width > 0 && list->hasHeightForWidth()) rows = std::max(rows, list->heightForWidth(width));
    fittedWidth_ = width;
    scroll_->setMinimumHeight(std::min(scroll_->maximumHeight(), rows));
    // Rows that fit never scroll: the scroll area may still be told of a
    // taller list (worked out while its width was not known yet).
    scroll_->setVerticalScrollBarPolicy(rows <= scroll_->maximumHeight() ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // A page not shown (yet) hears of neither change by itself: its column
    // lays the list out again, and the scroll area sizes the rows again.
    if (QLayout* column = layout()) column->invalidate();
    QCoreApplication::postEvent(scroll_, new QEvent(QEvent::LayoutRequest));
}

bool DriveStep::eventFilter(QObject* watched, QEvent* event) {
    const bool widthChanged = event->type() == QEvent::Resize && scroll_->width() != fittedWidth_;
    if (watched == scroll_ && widthChanged) fitList(false);
    if (watched == scroll_->widget() && event->type() == QEvent::LayoutRequest) fitList(false);
    return IntroPage::eventFilter(watched, event);
}

auto DriveStep::listFocus() const -> ListFocus {
    ListFocus focus;
    QWidget* focused = window()->focusWidget();
    if (!focused || !scroll_->widget()->isAncestorOf(focused)) return focus;
    focus.inList = true;
    const auto holds = [focused](QWidget* w) { return w && (w == focused || w->isAncestorOf(focused)); };
    focus.computer = holds(computer_);
    for (const auto& [id, row] : rows_) {
        if (holds(row)) focus.drive = id;
    }
    return focus;
}

// The old rows go once control returns to the event loop, and the keyboard
// with them: it moves to the new row of the same volume, else to the button
// that goes forward.
void DriveStep::restoreFocus(const ListFocus& focus) {
    if (!focus.inList) return;
    QWidget* next = focus.computer ? static_cast<QWidget*>(computer_) : nullptr;
    for (const auto& [id, row] : rows_) {
        if (focus.drive == id) next = row;
    }
    // New rows show once their layout has placed them, a turn of the event
    // loop later; a hidden row takes no focus.
    QPointer<QWidget> target = next ? next : forward();
    QMetaObject::invokeMethod(this, [target] {
        if (target) target->setFocus(Qt::OtherFocusReason);
    }, Qt::QueuedConnection);
}

void DriveStep::showPicks() {
    const bool computer = model_.introFlow().introComputerPicked();
    for (const auto& [id, row] : rows_) row->setPicked(!computer && model_.introFlow().introPick() == id);
    computer_->setPicked(computer);
    const std::optional<IntroDrive> drive = chosen(offered_, model_.introFlow().introPick(), computer);
    const Forward f = forwardFor(computer, drive);
    // The keyboard stays on the forward button when the other one takes its place.
    const bool forwardFocused = window()->focusWidget() == forward();
    if (f == Forward::notNow) {
        use_->hide();
        notNow_->show();
        if (forwardFocused) notNow_->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString title = f == Forward::computer ? QStringLiteral("Use this ") + PlatformWords::computer
                                                 : IntroTexts::useDrive(drive->name);
    if (use_->text() != title) {
        use_->setText(title);
        use_->updateGeometry();
    }
    notNow_->hide();
    use_->show();
    if (forwardFocused) use_->setFocus(Qt::OtherFocusReason);
}

QWidget* DriveStep::firstFocus() const { return forward(); }
