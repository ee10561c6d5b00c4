/*
 * Shows the pictures of a board in a dialog and hands the chosen one, or a newly uploaded one, to
 * the model for one shot. The constructor lists the pictures, and each later change of the boards
 * refreshes titles and cells while keeping the choice. Row numbers tie everything together: row r
 * of the cells is entry r of listed_, and thumbnails arriving late are checked against the filling
 * they were read for. The sheet's wish to be open lives in the model as the current pick, which
 * registerWith() shows to the presenter.
 */
#include "WendleUI/ShotGrid/ShotImagePickSheet.h"

#include "Common/FollowedFuture.h"
#include "VeskarUI/Kit/FittedText.h"
#include "VeskarUI/Kit/Look.h"
#include "WendleModel/Pictures/PhotoIntake.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/AddShot/AddShotWords.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Following/ModelFields.h"
#include "WendleUI/Presenting/SheetPresenter.h"
#include "WendleUI/ShotGrid/PickCellDelegate.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QFileDialog>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <memory>

namespace wendle {

namespace {

// Read as UTF-8 because some of the words hold characters such as … and ·.
QString pickSheetWords(const char* words) { return QString::fromUtf8(words); }

}  // namespace

// Without a board, or once the shot is no longer on it, the title falls back to words without a
// number.
QString ShotImagePickSheet::title(const Board* board, const ShotImagePick& pick) {
    const auto place = board ? ShotList::locate(pick.shotID, board->scenes) : std::nullopt;
    if (!place) return pickSheetWords("Choose an image");
    return pickSheetWords("Choose an image for shot ") +
           board->scenes[std::size_t(place->scene)].shots[std::size_t(place->shot)].number;
}

// Empty when the shot cannot be found. An untitled scene is called "Scene", and an empty summary
// is left out together with its dot, so the line may be just "Scene".
QString ShotImagePickSheet::subtitle(const Board* board, const ShotImagePick& pick) {
    const auto place = board ? ShotList::locate(pick.shotID, board->scenes) : std::nullopt;
    if (!place) return {};
    const ShotScene& scene = board->scenes[std::size_t(place->scene)];
    QStringList parts;
    parts << (scene.title.isEmpty() ? pickSheetWords("Scene") : scene.title);
    const QString& summary = scene.shots[std::size_t(place->shot)].summary;
    if (!summary.isEmpty()) parts << summary;
    return parts.join(pickSheetWords(" · "));
}

ShotImagePickSheet::ShotImagePickSheet(WendleModel& model, ShotImagePick pick, QWidget* parent)
    : QDialog(parent), model_(model), pick_(std::move(pick)) {
    setObjectName(QStringLiteral("shotImagePick"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(kWidth);
    const WendleModel::BoardHandle board = model_.boardHandle(pick_.boardID);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(16);

    auto* heading = new QVBoxLayout;
    heading->setSpacing(3);
    // The shot's number, its scene's title and its summary are shown as typed.
    title_ = new QLabel;
    title_->setTextFormat(Qt::PlainText);
    title_->setObjectName(QStringLiteral("pickTitle"));
    title_->setFont(planningFont(22, QFont::Black, -0.8));
    heading->addWidget(title_);
    subtitle_ = new PlanningLabel(QString(), planningFont(12.5), Planning::inkSoft(), this);
    subtitle_->setObjectName(QStringLiteral("pickSubtitle"));
    heading->addWidget(subtitle_);
    column->addLayout(heading);
    // Needs both labels made above, as it writes into them.
    showTitles();

    // Kept because the list may have to be inserted much later, when the board gets its first
    // picture.
    column_ = column;
    none_ = new PlanningLabel(AddShotWords::noPictures(), planningFont(12), Planning::inkFaint(), this);
    none_->setObjectName(QStringLiteral("pickNone"));
    none_->setContentsMargins(0, 8, 0, 8);
    column->addWidget(none_);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    upload_ = new QPushButton(pickSheetWords("Upload a new image instead…"));
    upload_->setObjectName(QStringLiteral("pickUpload"));
    upload_->setFlat(true);
    // Otherwise the button would become the dialog's default while it has the focus, in place of
    // the one that uses the chosen image.
    upload_->setAutoDefault(false);
    upload_->setCursor(Qt::PointingHandCursor);
    tintLink();
    auto* cancel = new QPushButton(pickSheetWords("Cancel"));
    cancel->setObjectName(QStringLiteral("pickCancel"));
    cancel->setAutoDefault(false);
    use_ = new QPushButton(pickSheetWords("Use This Image"));
    use_->setObjectName(QStringLiteral("pickUse"));
    use_->setDefault(true);
    // Nothing is chosen yet; the selection switches it on.
    use_->setEnabled(false);
    buttons->addWidget(upload_);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(use_);
    column->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(use_, &QPushButton::clicked, this, &ShotImagePickSheet::useChosen);
    connect(upload_, &QPushButton::clicked, this, &ShotImagePickSheet::uploadInstead);
    if (board) listed_ = board->allMedia();
    // A board without pictures gets no list at all, only the line that says so. followPictures()
    // builds the list once there is something to show.
    if (!listed_.empty()) buildList();
    none_->setVisible(listed_.empty());
    // A number, title, summary or picture changed while the sheet is open shows at once.
    ModelFields::follow(model_, this, {WendleModel::Field::boards}, [this] {
        showTitles();
        followPictures();
    });
}

ShotImagePickSheet::~ShotImagePickSheet() = default;

// Runs at most once for a sheet. listed_ has to be set before, since the last step makes the cells
// from it.
void ShotImagePickSheet::buildList() {
    list_ = new QListView;
    list_->setObjectName(QStringLiteral("pickPictures"));
    list_->setViewMode(QListView::IconMode);
    list_->setResizeMode(QListView::Adjust);
    list_->setMovement(QListView::Static);
    list_->setUniformItemSizes(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setFixedHeight(320);
    // A view does not take over its delegate, so the list is made its parent to have it deleted
    // along.
    list_->setItemDelegate(new PickCellDelegate(list_));
    list_->setGridSize(QSize(PickCellDelegate::kCellWidth + PickCellDelegate::kSpacing,
                             PickCellDelegate::kCellHeight + PickCellDelegate::kSpacing));
    cells_ = new QStandardItemModel(list_);
    list_->setModel(cells_);
    column_->insertWidget(column_->indexOf(none_) + 1, list_);
    // Connected after setModel(), which gives the view a new selection model; one connected
    // earlier would be the wrong one.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { use_->setEnabled(list_->selectionModel()->hasSelection()); });
    connect(list_, &QListView::doubleClicked, this, &ShotImagePickSheet::useChosen);
    // Mouse presses go to the viewport and not to the list itself, so that is what has to be
    // watched.
    list_->viewport()->installEventFilter(this);
    fillCells();
}

// Makes one cell for each entry of listed_, in the same order; thumbnails and the choice find
// their picture by row alone.
void ShotImagePickSheet::fillCells() {
    cells_->clear();
    for (const MediaItem& item : listed_) {
        auto* cell = new QStandardItem;
        cell->setEditable(false);
        cell->setToolTip(Look::plainTip(item.caption.value_or(QString())));
        cells_->appendRow(cell);
    }
    // Raised before the new reads start, so a read begun for earlier cells finds another number
    // when it ends and drops its picture.
    ++filled_;
    loadThumbnails();
}

void ShotImagePickSheet::followPictures() {
    const WendleModel::BoardHandle board = model_.boardHandle(pick_.boardID);
    std::vector<MediaItem> now = board ? board->allMedia() : std::vector<MediaItem>();
    // The boards change for many reasons. With the same pictures the cells, their thumbnails and
    // the choice stay untouched.
    if (now == listed_) return;
    // The choice stays on its picture while that is on the board; gone, nothing is chosen.
    std::optional<QUuid> chosen;
    // The choice is noted by picture id while listed_ still matches the rows on show; after the
    // next step a row number could mean another picture.
    if (list_ && list_->selectionModel()->hasSelection()) {
        const int row = list_->selectionModel()->selectedIndexes().value(0).row();
        if (row >= 0 && std::size_t(row) < listed_.size()) chosen = listed_[std::size_t(row)].id;
    }
    listed_ = std::move(now);
    // A list already built is refilled even when no picture is left, and is then hidden below.
    if (list_) fillCells();
    else if (!listed_.empty()) buildList();
    none_->setVisible(listed_.empty());
    if (list_) list_->setVisible(!listed_.empty());
    // With C chosen in A, B, C and A taken away, C is found again at row 1 and made current, which
    // selects it.
    for (std::size_t i = 0; chosen && i < listed_.size(); ++i)
        if (listed_[i].id == *chosen) list_->setCurrentIndex(cells_->index(int(i), 0));
    // Clearing the cells resets the selection without a selectionChanged signal, so the button has
    // to be set by hand here.
    use_->setEnabled(list_ && list_->selectionModel()->hasSelection());
}

void ShotImagePickSheet::showTitles() {
    const WendleModel::BoardHandle board = model_.boardHandle(pick_.boardID);
    const QString shown = title(board.get(), pick_);
    setWindowTitle(shown);
    title_->setText(shown);
    // One line within the sheet: a shot described at length is cut short, the whole in its tip.
    const QString sub = subtitle(board.get(), pick_);
    // The width is the sheet's fixed one less the padding on both sides, so it is right even
    // before the sheet has been laid out.
    const QString line = FittedText::elidedLine(sub, subtitle_->font(), kWidth - 2 * kPadding);
    subtitle_->setText(line);
    // The tip is set only when the line was cut; otherwise it would repeat what is already shown.
    subtitle_->setToolTip(line == sub ? QString() : Look::plainTip(sub));
    subtitle_->setVisible(!sub.isEmpty());
}

void ShotImagePickSheet::loadThumbnails() {
    // Each picture read on the picture pool, scaled to its cell there; a
    // picture that cannot be read leaves its cell an empty well. One cropped
    // or turned is shown as the board shows it: the kept picture with its
    // edits, once the model has read it.
    const QSize cell(PickCellDelegate::kCellWidth * 2, PickCellDelegate::kCellHeight * 2);
    std::vector<int> edited;
    for (std::size_t i = 0; i < listed_.size(); ++i) {
        if (listed_[i].edits && !listed_[i].edits->isNone()) {
            edited.push_back(int(i));
            continue;
        }
        // The scaling is given the picture pool to run on, which keeps it off the interface's
        // thread.
        QFuture<QImage> read = Tasks::followed(
            this, model_.pictures().readSheetPicture(listed_[i]),
            [cell](const QImage& image) {
                // Expanding covers the size in both directions and may run past it in one: 1600 by
                // 800 scaled for 200 by 200 becomes 400 by 200. A null image is passed on as it
                // is, as there is nothing to scale.
                return image.isNull() ? image
                                      : image.scaled(cell, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            },
            &PictureReading::pool());
        auto* watcher = new QFutureWatcher<QImage>(this);
        const int row = int(i);
        // filled holds the number of this filling by value, to be compared with the current one
        // when the read ends. A read that ended without a result is dropped too, as there would be
        // nothing to take from it.
        connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, row, filled = filled_] {
            watcher->deleteLater();
            // The cells were filled anew meanwhile: this row may be another picture's.
            if (filled != filled_ || watcher->future().resultCount() == 0) return;
            if (QStandardItem* cellItem = cells_->item(row)) cellItem->setData(watcher->future().result(), Qt::DecorationRole);
        });
        // Set after connecting, so that the end of a read already finished is not missed.
        watcher->setFuture(read);
    }
    // The rows an earlier filling waited for no longer hold, so its connection goes before
    // anything else, even when no edited picture is left to wait for.
    disconnect(editedShown_);
    if (edited.empty()) return;
    // The connection keeps a copy of this function. The shared list lets that copy and the direct
    // call below cross off the same rows, so a picture shown once is not scaled again at the next
    // change.
    const auto showEdited = [this, cell, waiting = std::make_shared<std::vector<int>>(std::move(edited))] {
        std::erase_if(*waiting, [&](int row) {
            const MediaItem& item = listed_[std::size_t(row)];
            const QImage shown = model_.pictures().cachedImage(item.file, item.edits);
            // Not read yet: the row stays on the list and is tried again when the pictures next
            // change.
            if (shown.isNull()) return false;
            if (QStandardItem* cellItem = cells_->item(row))
                cellItem->setData(shown.scaled(cell, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation),
                                  Qt::DecorationRole);
            return true;
        });
    };
    editedShown_ = connect(&model_.pictures(), &BoardPictures::changed, this, showEdited);
    // Called once by hand for pictures the model has ready now, for which no further signal need
    // come.
    showEdited();
}

// Reached from the button, a double click and the Enter key, so it checks for itself that
// something is chosen.
void ShotImagePickSheet::useChosen() {
    if (!list_ || !list_->selectionModel()->hasSelection()) return;
    const int row = list_->selectionModel()->selectedIndexes().value(0).row();
    if (row < 0 || std::size_t(row) >= listed_.size()) return;
    // Closes the sheet first; a picture that cannot be read is then said.
    model_.shots().pickShotImage(listed_[std::size_t(row)], pick_);
}

// Everything needed later is copied out of the sheet first: the model reference, the pick and the
// way to ask. An ask_ that is set takes the place of the file dialog.
void ShotImagePickSheet::uploadInstead() {
    WendleModel& model = model_;
    const ShotImagePick pick = pick_;
    ShotImageMenu::AskForPhoto ask = ask_;
    // Turns null by itself should the parent window be deleted before the file dialog opens.
    QPointer<QWidget> window = parentWidget();
    if (!ask)
        ask = [window](const QString& message) {
            return QFileDialog::getOpenFileName(window, message, QString(),
                                                QStringLiteral("Images (%1)").arg(PhotoIntake::chooserPatterns()));
        };
    // The sheet closes before the file is asked for (this dialog may be gone by then).
    model.shots().setShotImagePick(std::nullopt);
    // Only the local copies may be used from here on, no member of the sheet.
    ShotImageMenu::uploadShotImage(model, pick.boardID, pick.shotID, pick.shape, ask);
}

// Starts from the button's own palette so that only the colour of its words changes.
void ShotImagePickSheet::tintLink() {
    QPalette link = upload_->palette();
    link.setColor(QPalette::ButtonText, Planning::systemBlue(palette()));
    upload_->setPalette(link);
}

// tintLink() sets the button's palette and not the sheet's, so it does not bring this event about
// again. The button is checked because a change may come before it has been made.
void ShotImagePickSheet::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The link in the accent of the palette the sheet has now (the desktop turned dark or light).
    if (event->type() == QEvent::PaletteChange && upload_) tintLink();
}

// Enter is handled here in full, so QDialog does not also click its default button for it. Other
// keys, Escape among them, go on to the dialog.
void ShotImagePickSheet::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter) {
        event->accept();
        useChosen();  // nothing while nothing is chosen
        return;
    }
    QDialog::keyPressEvent(event);
}

bool ShotImagePickSheet::eventFilter(QObject* watched, QEvent* event) {
    // One picture or none is chosen: a click on the chosen one lets it go.
    if (list_ && watched == list_->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        const QModelIndex at = list_->indexAt(press->position().toPoint());
        if (press->button() == Qt::LeftButton && at.isValid() && list_->selectionModel()->isSelected(at)) {
            list_->selectionModel()->clearSelection();
            // The press stops here; passed on, the list would select the same picture again at
            // once. Clearing the selection has already switched the use button off.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Describes the sheet to the presenter as functions of the model: it is wanted as long as the
// model holds a pick, and a change of the model's shots is the sign to look again.
void ShotImagePickSheet::registerWith(SheetPresenter& presenter) {
    SheetPresenter::Row row;
    row.order = 12;
    row.name = QStringLiteral("shotImagePick");
    row.wanted = [](WendleModel& m) { return m.shots().shotImagePick().has_value(); };
    // The pick's own id tells one request from the next; without a pick the key is empty.
    row.key = [](WendleModel& m) {
        return m.shots().shotImagePick() ? m.shots().shotImagePick()->id.toString() : QString();
    };
    row.make = [](WendleModel& m, QWidget* parent) -> QDialog* {
        // Takes the pick without a check, so it may be called only while wanted answers true.
        return new ShotImagePickSheet(m, *m.shots().shotImagePick(), parent);
    };
    // Clearing the pick makes wanted answer false, so a dismissed sheet is no longer asked for.
    row.dismissed = [](WendleModel& m) { m.shots().setShotImagePick(std::nullopt); };
    row.watch = [](WendleModel& m, QObject* context, std::function<void()> asked) {
        QObject::connect(&m.shots(), &BoardShots::changed, context, std::move(asked));
    };
    presenter.add(std::move(row));
}

}  // namespace wendle
