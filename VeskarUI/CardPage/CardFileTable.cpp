/*
 * Shows a card's check result as a two-level table, groups with their files beneath, and keeps it
 * in step with a running copy. CardFileTable takes the result from the card's session, has
 * CardRows turn it into rows and hands these to CardRowsModel, while the delegate draws the cells.
 * A new result rebuilds the model, after which restore puts the open groups and the selection back
 * by row id. The restoring_ flag is up while the table itself moves them, so that the view's
 * signals are not taken for the user's doing.
 */
#include "VeskarUI/CardPage/CardFileTable.h"

#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Notes.h"
#include "VeskarUI/Kit/RowMenuTree.h"
#include "VeskarUI/Kit/Shapes.h"
#include "VeskarUI/Kit/TableTuner.h"
#include "VeskarUI/Kit/Texts.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QHelpEvent>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The order here is shared by headers(), the entries of columns() and the model's sections, so a
// new column has to be added to all of them in the same place. columnCount stays last, where its
// value is the number of columns.
enum Column { nameColumn, dateColumn, sizeColumn, statusColumn, columnCount };

constexpr int rowHeight = 20;
const QString tableName = QStringLiteral("card files");

// Internal ids of the model's indexes: 0 for a group row, else 1 + the group's
// place, so a file row finds its group.
constexpr quintptr groupRow = 0;

std::vector<TableTuner::Column> columns() {
    return {{320, 220}, {170, 110}, {80, 60}, {260, 150}};
}

// Every cell of the table: a group's name in semibold with its count in the
// secondary colour; a file's symbol in a 14 px column and its name; the date
// and size in the secondary colour; the status dot and text as the kit's status
// label draws them. The selection runs across the whole row; the contents keep
// the tuner's gap, and every row its height.
class CardCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), rowHeight};
    }

    // A cell whose text is cut with "…" gives it whole as its tip, before any
    // tip of its own (a green file's copy); a cell drawn whole keeps its own tip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& given,
                   const QModelIndex& index) override {
        if (event->type() != QEvent::ToolTip) return QStyledItemDelegate::helpEvent(event, view, given, index);
        QStyleOptionViewItem option(given);
        initStyleOption(&option, index);
        // Measured on one line, in the font and width that textRoom gives, so that the tip appears
        // for the cells whose text does not fit as painted.
        const QString shown = oneLine(option.text);
        QFont font;
        const int room = textRoom(option, index, font);
        const bool cut = QFontMetrics(font).horizontalAdvance(shown) > room;
        QString tip = index.data(Qt::ToolTipRole).toString();
        // The whole text comes first and the cell's own tip below it. The model has already passed
        // its tip through plainTip, so both halves are in the same form when "<br>" joins them.
        if (cut) tip = Look::plainTip(option.text) + (tip.isEmpty() ? QString() : QStringLiteral("<br>") + tip);
        if (tip.isEmpty()) {
            // Takes down a tip still showing from another cell; returning true ends the event
            // here.
            QToolTip::hideText();
            return true;
        }
        QToolTip::showText(event->globalPos(), tip, view, view->visualRect(index));
        return true;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& given, const QModelIndex& index) const override {
        QStyleOptionViewItem option(given);
        initStyleOption(&option, index);
        const QString text = option.text;
        option.text.clear();
        option.icon = QIcon();
        // The selection and row background, with nothing in them.
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &option, painter, widget);

        QRect room = option.rect.adjusted(TableTuner::gap / 2, 0, -TableTuner::gap / 2, 0);
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        const QColor ink = selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text);
        // On a selected row the secondary colour gives way to the highlighted text colour, so
        // everything in the row is drawn to go with the selection behind it.
        const QColor secondary = selected ? ink : Look::ink(palette, Look::secondary);
        painter->save();
        painter->setClipRect(option.rect);
        if (index.column() == nameColumn) {
            // A valid count is what marks a group row here; a name cell without one is drawn as a
            // file, with a symbol.
            const QVariant count = index.data(CardRowsModel::CountRole);
            if (count.isValid()) {
                QFont bold;
                // The count keeps its room; the name gives way and ends in "…".
                const int width = textRoom(option, index, bold);
                const QString counted = countText(count);
                const QString name = QFontMetrics(bold).elidedText(text, Qt::ElideRight, width);
                painter->setFont(bold);
                painter->setPen(ink);
                painter->drawText(room, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, name);
                // The count starts where the name as drawn ends, so the shortened name is
                // measured, not the full one. In a room of 200 px with a 30 px count the name may
                // take 170; if it measures 120, the count starts 120 px in.
                const int used = QFontMetrics(bold).horizontalAdvance(name);
                painter->setFont(option.font);
                painter->setPen(secondary);
                painter->drawText(room.adjusted(used, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                                  counted);
            } else {
                const QString symbol = index.data(CardRowsModel::IconRole).toString();
                // The symbol is rendered for the device's pixel ratio and then placed by its
                // device-independent size, so it keeps its size on a high-density screen.
                const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
                const QPixmap icon = Look::tinted(symbol.isEmpty() ? QStringLiteral("doc") : symbol, secondary, 11, scale);
                const QRect frame(room.left(), room.top(), iconFrame, room.height());
                const QSize iconSize = icon.deviceIndependentSize().toSize();
                // Centres the symbol in its frame by moving a rectangle of its size by the
                // distance between the two centres. Symbols of different widths thus share one
                // middle line, and the names beside them start at the same place.
                painter->drawPixmap(QRect(QPoint(0, 0), iconSize).translated(frame.center() - QRect(QPoint(0, 0), iconSize).center()), icon);
                // QRect::right() is the last pixel inside, hence the + 1: with the room starting
                // at 0 the frame ends at 13 and the name starts at 13 + 1 + 6 = 20. textRoom takes
                // off the same 14 + 6.
                room.setLeft(frame.right() + 1 + iconGap);
                painter->setFont(option.font);
                painter->setPen(ink);
                painter->drawText(room, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                                  QFontMetrics(option.font).elidedText(text, Qt::ElideRight, room.width()));
            }
        } else if (index.column() == statusColumn) {
            const QVariant status = index.data(CardRowsModel::StatusRole);
            painter->setFont(option.font);
            StatusLabel::paint(*painter, room,
                               status.isValid() ? std::optional(static_cast<Status>(status.toInt())) : std::nullopt,
                               text, ink, palette);
        } else {
            painter->setFont(option.font);
            painter->setPen(secondary);
            painter->drawText(room, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                              QFontMetrics(option.font).elidedText(text, Qt::ElideRight, room.width()));
        }
        painter->restore();
    }

private:
    static constexpr int iconFrame = 14, iconGap = 6;

    // The leading spaces part the count from the name. They are measured along with the digits, so
    // the room textRoom sets aside covers them too.
    static QString countText(const QVariant& count) { return QStringLiteral("   ") + QString::number(count.toLongLong()); }
    // The text as a cell draws it, on one line.
    static QString oneLine(const QString& text) { return QString(text).replace(u'\n', u' '); }

    // The width a cell's text has, as it is drawn, and its font: a group's name
    // leaves room for its count, a file's for its symbol, a status for its dot.
    static int textRoom(const QStyleOptionViewItem& option, const QModelIndex& index, QFont& font) {
        // `font` is a second result: semibold for a group's name, the option's own font otherwise.
        // The count is measured in the option's font, because paint draws it in that one.
        font = option.font;
        // Integer division comes first, to match paint, which takes gap / 2 off each side: a gap
        // of 17 would cost 8 + 8 = 16 px, not 17.
        int width = option.rect.width() - TableTuner::gap / 2 * 2;
        if (index.column() == nameColumn) {
            if (const QVariant count = index.data(CardRowsModel::CountRole); count.isValid()) {
                width -= QFontMetrics(option.font).horizontalAdvance(countText(count));
                font.setWeight(QFont::DemiBold);
            } else {
                width -= iconFrame + iconGap;
            }
        } else if (index.column() == statusColumn && index.data(CardRowsModel::StatusRole).isValid()) {
            width -= StatusDot::side + StatusLabel::spacing;
        }
        // A narrow column can leave less than the fixed parts need: 12 px less a file's 20 would
        // be -8, which becomes 0.
        return std::max(width, 0);
    }
};

// The table: its menu is the selected row's (a right click selects the row
// first); nothing happens on Return, so the page's default button answers it.
class CardTreeView : public RowMenuTree {
public:
    CardTreeView(std::function<QMenu*()> menu, QWidget* parent) : RowMenuTree(parent), menu_(std::move(menu)) {}

protected:
    QMenu* rowMenu(const QModelIndex&) override { return menu_(); }

private:
    std::function<QMenu*()> menu_;
};

}  // namespace

// ---- CardRowsModel ----

void CardRowsModel::setRows(std::vector<CardRows::Row> rows, const QString& target) {
    beginResetModel();
    rows_ = std::move(rows);
    target_ = target;
    endResetModel();
}

// Takes new rows for the same table, as when a copy moves on. If each group and file has the same
// id in the same place as before, the indexes the view holds still mean the same rows, and
// announcing the status cells is enough. A row added, removed or moved leads to setRows and a full
// reset instead.
void CardRowsModel::setStatuses(std::vector<CardRows::Row> rows) {
    const auto sameIds = [](const std::vector<CardRows::Row>& a, const std::vector<CardRows::Row>& b) {
        if (a.size() != b.size()) return false;
        for (size_t g = 0; g < a.size(); ++g) {
            if (a[g].id != b[g].id || a[g].children.size() != b[g].children.size()) return false;
            for (size_t f = 0; f < a[g].children.size(); ++f)
                if (a[g].children[f].id != b[g].children[f].id) return false;
        }
        return true;
    };
    if (!sameIds(rows_, rows)) {
        setRows(std::move(rows), target_);
        return;
    }
    rows_ = std::move(rows);
    const QList<int> roles{Qt::DisplayRole, Qt::AccessibleTextRole, StatusRole};
    for (size_t g = 0; g < rows_.size(); ++g) {
        const QModelIndex group = createIndex(static_cast<int>(g), statusColumn, groupRow);
        emit dataChanged(group, group, roles);
        const int files = static_cast<int>(rows_[g].children.size());
        // A group without files is left out, since its range would end at row -1. For the third
        // group (g = 2) with four files the range runs from row 0 to row 3, with internal id 3.
        if (files > 0)
            emit dataChanged(createIndex(0, statusColumn, quintptr(g + 1)),
                             createIndex(files - 1, statusColumn, quintptr(g + 1)), roles);
    }
}

QStringList CardRowsModel::headers() {
    return {QStringLiteral("Name"), QStringLiteral("Date shot"), QStringLiteral("Size"), QStringLiteral("Status")};
}

// Finds the row behind an index: id 0 reads the groups, and id n reads the files of rows_[n - 1],
// so id 3 with row 4 is the fifth file of the third group. An invalid index, one of another model
// or one past the end gives null. The pointer leads into rows_ and must not be kept across setRows
// or setStatuses.
const CardRows::Row* CardRowsModel::rowAt(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this) return nullptr;
    if (index.internalId() == groupRow) {
        return index.row() < static_cast<int>(rows_.size()) ? &rows_[index.row()] : nullptr;
    }
    const size_t group = index.internalId() - 1;
    if (group >= rows_.size() || index.row() >= static_cast<int>(rows_[group].children.size())) return nullptr;
    return &rows_[group].children[index.row()];
}

// Searches group by group, each group before its own files, and stops at the first match. An id
// that is not in the present rows gives an invalid index, which restore relies on to pass over
// rows that are gone.
QModelIndex CardRowsModel::indexOf(const QString& id) const {
    for (size_t g = 0; g < rows_.size(); ++g) {
        if (rows_[g].id == id) return createIndex(static_cast<int>(g), nameColumn, groupRow);
        const auto& children = rows_[g].children;
        for (size_t f = 0; f < children.size(); ++f) {
            if (children[f].id == id) return createIndex(static_cast<int>(f), nameColumn, quintptr(g + 1));
        }
    }
    return {};
}

QModelIndex CardRowsModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column >= columnCount()) return {};
    if (!parent.isValid()) {
        return row < static_cast<int>(rows_.size()) ? createIndex(row, column, groupRow) : QModelIndex();
    }
    // Only a group can have children; a file as parent gives no index, which keeps the tree at two
    // levels.
    if (parent.internalId() != groupRow || parent.row() >= static_cast<int>(rows_.size())) return {};
    if (row >= static_cast<int>(rows_[parent.row()].children.size())) return {};
    // A file carries its group's row plus one: under the group in row 2 it gets 3, and parent()
    // takes one off to come back to row 2.
    return createIndex(row, column, quintptr(parent.row() + 1));
}

QModelIndex CardRowsModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == groupRow) return {};
    return createIndex(static_cast<int>(child.internalId() - 1), nameColumn, groupRow);
}

int CardRowsModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return static_cast<int>(rows_.size());
    // Children hang under the name column alone, the usual Qt convention, in line with the index
    // parent() gives.
    if (parent.column() != nameColumn || parent.internalId() != groupRow) return 0;
    return parent.row() < static_cast<int>(rows_.size()) ? static_cast<int>(rows_[parent.row()].children.size()) : 0;
}

// The :: reaches the enum's last value; without it the name would mean this method.
int CardRowsModel::columnCount(const QModelIndex&) const { return ::columnCount; }

// Works in two steps. The first switch answers the roles that have a value of their own; the
// display role, and the accessible text when there is nothing to add to it, break out to the
// second switch, which gives the column's plain text. A role not named here gets an empty value.
QVariant CardRowsModel::data(const QModelIndex& index, int role) const {
    const CardRows::Row* row = rowAt(index);
    if (!row) return {};
    switch (role) {
    case IdRole:
        return row->id;
    case CountRole:
        // Tests whether there is a count, not its size, so a group with a count of 0 still shows
        // it and is still drawn as a group.
        return index.column() == nameColumn && row->count ? QVariant::fromValue<qlonglong>(*row->count) : QVariant();
    case IconRole:
        return index.column() == nameColumn && row->icon ? QVariant(*row->icon) : QVariant();
    case StatusRole:
        return index.column() == statusColumn && row->status ? QVariant(static_cast<int>(*row->status)) : QVariant();
    case Qt::ToolTipRole: {
        // Names come from the card: the tooltip shows them as they are.
        if (index.column() != nameColumn) return {};
        const QString tip = CardRows::nameTip(*row, target_);
        return tip.isEmpty() ? QVariant() : QVariant(Look::plainTip(tip));
    }
    case Qt::ForegroundRole:
        if (index.column() == dateColumn || index.column() == sizeColumn) {
            return QColor(Look::ink(QPalette(), Look::secondary));
        }
        return {};
    case Qt::AccessibleTextRole:
        // Speaks the count that the delegate paints beside the name: a group "Clips" with 12 is
        // read as "Clips, 12".
        if (index.column() == nameColumn && row->count) return row->name + QStringLiteral(", ") + QString::number(*row->count);
        if (index.column() == statusColumn && row->status) {
            return StatusDot::spoken(*row->status) + QStringLiteral(": ") + row->statusText;
        }
        break;
    case Qt::DisplayRole:
        break;
    default:
        return {};
    }
    switch (index.column()) {
    case nameColumn: return row->name;
    case dateColumn: return row->date;
    case sizeColumn: return row->size;
    case statusColumn: return row->statusText;
    }
    return {};
}

QVariant CardRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // value() gives an empty string for a section out of range, where at() would fail.
    return headers().value(section);
}

// ---- CardFileTable ----

CardFileTable::CardFileTable(AppModel& model, const DriveRecord& card, QWidget* parent)
    : QWidget(parent), model_(model), card_(card) {
    setObjectName(QStringLiteral("cardFileTable"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    rows_ = new CardRowsModel(this);
    table_ = new CardTreeView([this] { return menuFor(selected_, this); }, this);
    table_->setObjectName(QStringLiteral("cardTable"));
    table_->setModel(rows_);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setFont(Look::font(12));
    table_->setFrameShape(QFrame::NoFrame);
    tuner_ = new TableTuner(table_, rowHeight, tableName, columns());
    auto* cells = new CardCellDelegate(table_);
    table_->setItemDelegate(cells);
    column->addWidget(table_);

    // Open groups are remembered by id, because a model reset makes their indexes invalid.
    connect(table_, &QTreeView::expanded, this, [this](const QModelIndex& at) {
        if (const CardRows::Row* row = rows_->rowAt(at); row && !restoring_) expanded_.insert(row->id);
    });
    connect(table_, &QTreeView::collapsed, this, [this](const QModelIndex& at) {
        if (const CardRows::Row* row = rows_->rowAt(at); row && !restoring_) expanded_.remove(row->id);
    });
    // Setting a model gives the view a new selection model, so this connection has to come after
    // setModel.
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (restoring_) return;
        const QModelIndexList picked = table_->selectionModel()->selectedRows(nameColumn);
        std::optional<QString> id;
        if (!picked.isEmpty()) {
            if (const CardRows::Row* row = rows_->rowAt(picked.first())) id = row->id;
        }
        // A selection that comes back to the same id is not announced again, so a listener that
        // hands the id back through setSelected starts no loop.
        if (id == selected_) return;
        selected_ = id;
        emit selectedChanged(selected_);
    });
    connect(&model_, &AppModel::changed, this, [this](AppModel::Field field) {
        // A new check result can bring other rows and needs a refresh; the progress of a copy is
        // laid over the rows already there.
        if (field == AppModel::Field::check1) refresh();
        if (field == AppModel::Field::copying || field == AppModel::Field::copyPlans) followCopy();
    });
    refresh();
}

void CardFileTable::setCard(const DriveRecord& card) {
    const bool otherCard = card.uuid != card_.uuid;
    // The record is taken over even when the card is the same, because menuFor hands it to
    // isMounted; only another uuid closes the groups and looks for another result.
    card_ = card;
    if (!otherCard) return;
    expanded_.clear();
    restoring_ = true;
    table_->collapseAll();
    restoring_ = false;
    refresh();
}

// selected_ is set first, because restore reads it to move the view. The view's own signal is
// ignored meanwhile, so listeners hear of the change once, from here. An id without a row is kept,
// and its row becomes selected if a later rebuild brings it.
void CardFileTable::setSelected(const std::optional<QString>& id) {
    if (id == selected_) return;
    selected_ = id;
    restore();
    emit selectedChanged(selected_);
}

std::optional<Check1Result::Group> CardFileTable::focusGroup() const {
    if (!shown_) return std::nullopt;
    return CardRows::focusGroup(*shown_, selected_);
}

// Gives null when there is no result or nothing to offer. Otherwise each call makes a new menu
// with `parent` as its Qt parent.
QMenu* CardFileTable::menuFor(const std::optional<QString>& selected, QWidget* parent) {
    if (!shown_) return nullptr;
    const std::vector<CardRows::MenuEntry> entries = CardRows::menu(*shown_, selected, model_.driveList().isMounted(card_));
    if (entries.empty()) return nullptr;
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("cardRowMenu"));
    for (const CardRows::MenuEntry& entry : entries) {
        if (entry.kind == CardRows::MenuEntry::Kind::separator) {
            menu->addSeparator();
            continue;
        }
        // Menu texts are taken as they are: an "&" in an extension is no
        // mnemonic, and a tab starts no shortcut column.
        QAction* action = menu->addAction(Texts::titleText(entry.text));
        action->setEnabled(entry.enabled);
        if (entry.kind == CardRows::MenuEntry::Kind::openBoth) {
            // The actions keep copies of what they need and look the session up only when
            // triggered. The table may have moved to another card by then, and the action still
            // goes to the card the menu was opened for, or does nothing if that card has no
            // session.
            const std::optional<Check1Result::Group> group = entry.group;
            const DriveRecord card = card_;
            connect(action, &QAction::triggered, this, [this, card, group] { if (CardSession* session = model_.card(card.uuid)) session->openBoth(group); });
        } else {
            const QString ext = entry.ext;
            const QString card = card_.uuid;
            connect(action, &QAction::triggered, this, [this, ext, card] {
                if (CardSession* session = model_.card(card)) session->askDontCount(ext);
            });
        }
    }
    return menu;
}

void CardFileTable::refresh() {
    const CardSession* session = model_.card(card_.uuid);
    std::optional<Check1Result> now = session ? session->check1() : std::nullopt;
    // The count of rebuilds lets the first call through: a card without a result equals the still
    // empty shown_, and the table would otherwise never be built for it.
    if (now == shown_ && rebuilds_ > 0) return;
    shown_ = std::move(now);
    rebuild();
}

void CardFileTable::rebuild() {
    ++rebuilds_;
    restoring_ = true;
    // The rows as the check gave them are kept apart from those shown, so that followCopy can
    // start from them at each step and return to them when no copy runs.
    checkedRows_ = shown_ ? CardRows::rows(*shown_) : std::vector<CardRows::Row>{};
    // Remembered as what the rows now show, so that the next followCopy can tell whether anything
    // has moved on.
    followed_ = copyAlong();
    rows_->setRows(followed_ ? CardRows::followCopy(checkedRows_, *followed_) : checkedRows_,
                   shown_ ? shown_->target : QString());
    restoring_ = false;
    // Comes after the reset, since it needs the new rows' indexes, and after the flag is lowered,
    // since it raises and lowers the flag itself.
    restore();
}

// Sums up the running copy for CardRows: the order of its files, how many are behind it and
// whether it has reached one. Without a plan from the session there is nothing to follow.
std::optional<CardRows::CopyAlong> CardFileTable::copyAlong() const {
    const CardSession* session = model_.card(card_.uuid);
    const VerifiedCopy::Plan* plan = session ? session->copyRunsPlan() : nullptr;
    if (!plan) return std::nullopt;
    CardRows::CopyAlong along;
    for (const VerifiedCopy::Item& item : plan->items) along.order << item.source;
    // The file number counts from 1: at file 3 two have passed and the copy is on a file. At 0 the
    // copy is on no file yet, and max keeps the number passed at 0 instead of -1.
    along.passed = std::max(session->copying()->file - 1, 0);
    along.onAFile = session->copying()->file >= 1;
    return along;
}

void CardFileTable::followCopy() {
    std::optional<CardRows::CopyAlong> now = copyAlong();
    // Signals that leave the order and the place in it unchanged stop here, without building rows
    // or repainting.
    if (now == followed_) return;
    followed_ = std::move(now);
    rows_->setStatuses(followed_ ? CardRows::followCopy(checkedRows_, *followed_) : checkedRows_);
}

void CardFileTable::restore() {
    // Besides keeping selected_ from being overwritten, the flag stops the expanded handler from
    // inserting into expanded_ while the loop below walks it. It is a plain flag, not a counter:
    // it is down when this method returns, whatever it was before.
    restoring_ = true;
    for (const QString& id : expanded_) {
        const QModelIndex at = rows_->indexOf(id);
        // An id that has no row now is passed over but stays in expanded_, so a group that comes
        // back in a later result is opened again.
        if (at.isValid() && !table_->isExpanded(at)) table_->expand(at);
    }
    // The selected row may lie in a closed group: it is selected there without
    // the view opening the group to show it.
    QItemSelectionModel* selection = table_->selectionModel();
    const QModelIndex at = selected_ ? rows_->indexOf(*selected_) : QModelIndex();
    const bool autoScroll = table_->hasAutoScroll();
    // With auto scroll on, a change of the current index makes the tree view scroll to it, and
    // scrolling opens the closed groups above it. The earlier setting is put back afterwards.
    table_->setAutoScroll(false);
    if (at.isValid()) {
        selection->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        // Clears the selection only; the view's current index is left as it is.
        selection->clearSelection();
    }
    table_->setAutoScroll(autoScroll);
    restoring_ = false;
}
