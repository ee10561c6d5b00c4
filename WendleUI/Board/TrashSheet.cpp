/*
 * Builds the trash dialog on a TrashList and a TrashRowDelegate and keeps it in step with the
 * model. Putting back and emptying only change the model; the list then resets itself on the
 * model's change, and refresh() updates what is shown. noteCurrent() runs before such a reset and
 * currentAfterReset() after it, to keep the keyboard's line. followAway() turns the actions on and
 * off, and registerWith() ties the sheet to the model's trashFor value.
 */
#include "WendleUI/Board/TrashSheet.h"

#include "WendleUI/Board/BoardWords.h"
#include "WendleUI/Board/TrashList.h"
#include "WendleUI/Board/TrashRowDelegate.h"
#include "WendleUI/Board/TrashWords.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QHBoxLayout>
#include <QListView>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace wendle {

namespace {
constexpr int kListHeight = 340;
constexpr int kEmptyHeight = 160;
}  // namespace

TrashSheet::TrashSheet(WendleModel& model, const QUuid& board, QWidget* parent)
    : QDialog(parent), model_(model), board_(board) {
    setObjectName(QStringLiteral("trashSheet"));
    setWindowTitle(TrashWords::title());
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->addWidget(new PlanningLabel(TrashWords::title(), planningFont(15, QFont::DemiBold), Planning::ink(), this));
    header->addStretch(1);
    header->addWidget(new PlanningLabel(TrashWords::keepNote(TrashItem::days), planningFont(12), Planning::inkSoft(), this));
    column->addLayout(header);

    items_ = new TrashList(model_, board_, this);
    delegate_ = new TrashRowDelegate(this);
    emptyState_ = new PlanningLabel(TrashWords::empty(), font(), Planning::inkSoft(), this);
    emptyState_->setObjectName(QStringLiteral("trashEmpty"));
    emptyState_->setAlignment(Qt::AlignCenter);
    emptyState_->setMinimumHeight(kEmptyHeight);
    list_ = new QListView(this);
    list_->setObjectName(QStringLiteral("trashList"));
    list_->setModel(items_);
    list_->setItemDelegate(delegate_);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Nothing is shown as selected, yet the view still has a current line, and that is what Space
    // and noteCurrent() work on.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setUniformItemSizes(true);
    list_->setFixedHeight(kListHeight);
    list_->setAccessibleName(TrashWords::title());
    list_->viewport()->setAutoFillBackground(false);
    column->addWidget(emptyState_);
    column->addWidget(list_);

    auto* footer = new QHBoxLayout;
    empty_ = new QPushButton(TrashWords::emptyTrashButton(), this);
    // An auto-default button would become the default on gaining focus; turned off, Return stays
    // with "Done".
    empty_->setAutoDefault(false);
    footer->addWidget(empty_);
    footer->addStretch(1);
    done_ = new QPushButton(BoardWords::done(), this);
    done_->setDefault(true);
    footer->addWidget(done_);
    column->addLayout(footer);

    connect(delegate_, &TrashRowDelegate::putBack, this, [this](const QModelIndex& index) { putBack(index.row()); });
    connect(empty_, &QPushButton::clicked, this, &TrashSheet::askToEmpty);
    connect(done_, &QPushButton::clicked, this, [this] {
        // trashFor is what the presenter's row reads as wanted, so it is cleared along with
        // closing; left set, it would still ask for the sheet.
        model_.trash().setTrashFor(std::nullopt);
        accept();
    });
    // At this signal the list still holds its old rows, so the current index can still be turned
    // into an id.
    connect(items_, &QAbstractItemModel::modelAboutToBeReset, this, &TrashSheet::noteCurrent);
    // setModel() above connected the view to this signal first, and Qt calls slots in the order
    // they were connected. The view has therefore dropped its current line by the time refresh()
    // chooses a new one.
    connect(items_, &QAbstractItemModel::modelReset, this, &TrashSheet::refresh);
    // The board may come home from the other computer (or go there) with its trash as it was.
    connect(&model_, &WendleModel::changed, this, [this](WendleModel::Field field) {
        if (field == WendleModel::Field::boards) followAway();
    });
    // No reset has happened yet, so the first state is set by hand; this also covers a board that
    // is already away when the sheet opens.
    refresh();
}

QMessageBox* TrashSheet::question() const { return question_; }

void TrashSheet::refresh() {
    const bool any = items_->rowCount() > 0;
    emptyState_->setVisible(!any);
    list_->setVisible(any);
    // The list and the empty text take turns in the layout and differ in height, so the sheet is
    // fitted again.
    adjustSize();
    // The question counts what "Empty Trash" deletes: the trash as it is now.
    if (question_ && any) question_->setInformativeText(TrashWords::askMessage(std::size_t(items_->rowCount())));
    followAway();
    if (any && !list_->currentIndex().isValid()) list_->setCurrentIndex(items_->index(currentAfterReset()));
}

void TrashSheet::followAway() {
    // A board on the other computer is only read here: nothing in its trash is put back or emptied.
    const bool changeable = !model_.isAway(board_);
    const bool any = items_->rowCount() > 0;
    empty_->setEnabled(any && changeable);
    // An open question is withdrawn once its answer could no longer be carried out, because the
    // trash ran empty or the board went away.
    if (question_ && !(any && changeable)) question_->reject();
    // puttingBack_ starts true like the delegate's own flag, so the two agree before the first
    // change, and the lines are repainted only on a real switch.
    if (changeable == puttingBack_) return;
    puttingBack_ = changeable;
    delegate_->setPuttingBack(changeable);
    list_->viewport()->update();
}

// Keeps both the id and the row: the id finds a thing that moved, the row stands in for one that
// left.
void TrashSheet::noteCurrent() {
    const QModelIndex current = list_->currentIndex();
    currentRow_ = current.isValid() ? current.row() : 0;
    currentItem_ = items_->itemAt(currentRow_);
}

int TrashSheet::currentAfterReset() const {
    // The keyboard stays on its thing while that is still in the trash; when
    // it went (put back), on the line that took its place, or the last line.
    const int count = items_->rowCount();
    if (currentItem_)
        for (int row = 0; row < count; ++row)
            if (items_->itemAt(row) == currentItem_) return row;
    // Needs at least one row, as clamp() must not get an upper bound below the lower; refresh()
    // calls this only then. If row 3 of four was put back, three remain and the result is 2.
    return std::clamp(currentRow_, 0, count - 1);
}

// The row is not removed here; it leaves when the model's change makes the list read the board
// again. A row out of range does nothing.
void TrashSheet::putBack(int row) {
    if (const auto item = items_->itemAt(row)) model_.trash().restore(*item, board_);
}

void TrashSheet::askToEmpty() {
    const int count = items_->rowCount();
    // One question at a time: a second click while it is up is ignored.
    if (count == 0 || question_) return;
    auto* box = new QMessageBox(this);
    box->setObjectName(QStringLiteral("emptyTrashQuestion"));
    // Closing deletes the box, and question_, being a QPointer, then turns null, which lets the
    // trash be asked about again.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Warning);
    box->setTextFormat(Qt::PlainText);
    box->setWindowTitle(TrashWords::askTitle());
    box->setText(TrashWords::askTitle());
    box->setInformativeText(TrashWords::askMessage(std::size_t(count)));
    QPushButton* yes = box->addButton(TrashWords::askEmpty(), QMessageBox::DestructiveRole);
    QPushButton* no = box->addButton(TrashWords::askCancel(), QMessageBox::RejectRole);
    // Return and Escape both land on Cancel, so emptying takes a deliberate choice.
    box->setDefaultButton(no);
    box->setEscapeButton(no);
    // Tied to this button's click alone, so closing the question in another way leaves the trash
    // as it is.
    connect(yes, &QPushButton::clicked, this, [this] { model_.trash().emptyTrash(board_, std::nullopt, model_.clock().now()); });
    question_ = box;
    // open() returns at once, so the board can change while the question is up; refresh() and
    // followAway() look after it meanwhile.
    box->open();
}

void TrashSheet::registerWith(SheetPresenter& presenter) {
    SheetPresenter::Row row;
    row.order = 10;
    row.name = QStringLiteral("trash");
    row.wanted = [](WendleModel& m) { return m.trash().trashFor().has_value(); };
    // The key is the board's id, so asking for another board's trash gives a different key.
    row.key = [](WendleModel& m) { return m.trash().trashFor() ? m.trash().trashFor()->toString() : QString(); };
    // Dereferences trashFor unchecked, so it may only be called while wanted holds.
    row.make = [](WendleModel& m, QWidget* parent) -> QDialog* { return new TrashSheet(m, *m.trash().trashFor(), parent); };
    row.dismissed = [](WendleModel& m) { m.trash().setTrashFor(std::nullopt); };
    row.watch = [](WendleModel& m, QObject* context, std::function<void()> asked) {
        // The context object bounds the connection: once it is destroyed, asked is no longer
        // called.
        QObject::connect(&m.trash(), &BoardTrash::changed, context, std::move(asked));
    };
    presenter.add(std::move(row));
}

void TrashSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Planning::page().in(this));
}

}  // namespace wendle
