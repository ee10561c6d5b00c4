/*
 * Shows a drive's files as a tree to unfold, pick from and open. Model signals, a new pick and
 * setFigures() lead to refresh(), which reads the drive's tree and remembered folder and refills
 * the table or replaces a bar when its key has changed. BrowseTableModel serves rows straight from
 * the tree's nodes by address, so shared pointers keep the tree alive while it is shown. Opening a
 * folder runs the other way: navigate() changes the model, then refresh() shows the result.
 */
#include "VeskarUI/DrivePages/DriveBrowser.h"
#include "VeskarUI/DrivePages/BarFocus.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Drives/KnownDrive.h"
#include "VeskarModel/Drives/DriveSession.h"

#include "Common/Text.h"
#include "VeskarCore/Status/DriveStatus.h"
#include "VeskarModel/Backups/BackupAsks.h"
#include "VeskarModel/Backups/BackupPick.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Notes.h"
#include "VeskarUI/Kit/RowMenuTree.h"
#include "VeskarUI/Kit/Shapes.h"
#include "VeskarUI/Kit/TabPlaces.h"
#include "VeskarUI/Kit/TableTuner.h"
#include "VeskarUI/Kit/Texts.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

// ---- The picked path ----

void BrowsePick::setPath(const std::optional<QString>& path) {
    // An unchanged path sends no signal. refresh() relies on this: making the picked row current
    // again comes back here with the same path and must not start another refresh.
    if (path == path_) return;
    path_ = path;
    emit changed();
}

// ---- The table's rows ----

namespace {

// These are the model's column numbers, so headers() and columnsFor() have to list their entries
// in this order. The last one exists only when columnCount() is 5.
enum Col { name, modified, size, kind, extra };

// "Day 1/A001.mov" gives "Day 1"; a path without a slash gives an empty string, which stands for
// the top of the drive.
QString parentPath(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

// One entry for each column that columnCount() reports: four without the extra column, five with
// it.
std::vector<TableTuner::Column> columnsFor(BrowseColumn::Kind kind) {
    if (kind == BrowseColumn::Kind::none) return {{360, 240}, {170, 110}, {90, 60}, {150, 80}};
    return {{320, 220}, {160, 110}, {80, 60}, {110, 70}, {170, 120}};
}

// A backup mark's dot: green when backed up, red when not, none while checking.
std::optional<Status> markStatus(BackupMarks::State state) {
    switch (state) {
    case BackupMarks::State::backedUp: return Status::green;
    case BackupMarks::State::notBackedUp: return Status::red;
    case BackupMarks::State::checking: break;
    }
    return std::nullopt;
}

// The backup and "Also on" columns share one name, as they share one set of columns.
QString tunerName(BrowseColumn::Kind kind) {
    return kind == BrowseColumn::Kind::none ? QStringLiteral("browser") : QStringLiteral("browser+extra");
}

}  // namespace

// `rows` must point into `tree`, at its top nodes or at some folder's children, or both are null
// to empty the table. The model's own pointer to the tree keeps those rows and the node addresses
// inside its indexes valid, even after the browser has dropped its copy.
void BrowseTableModel::setContent(std::shared_ptr<const AppModel::DriveTree> tree, const std::vector<BrowseNode>* rows,
                                  BrowseColumn column) {
    beginResetModel();
    tree_ = std::move(tree);
    rows_ = rows;
    column_ = std::move(column);
    // The keys are node addresses in the previous tree, which mean nothing in the new one.
    parents_.clear();
    endResetModel();
}

QStringList BrowseTableModel::headers(BrowseColumn::Kind kind) {
    QStringList h{QStringLiteral("Name"), QStringLiteral("Date modified"), QStringLiteral("Size"), QStringLiteral("Kind")};
    if (kind == BrowseColumn::Kind::backup) h << QStringLiteral("Backup");
    if (kind == BrowseColumn::Kind::alsoOn) h << QStringLiteral("Also on");
    return h;
}

// Each index carries the address of its node; the invalid index, which stands for the root, gives
// null.
const BrowseNode* BrowseTableModel::nodeAt(const QModelIndex& index) const {
    return index.isValid() ? static_cast<const BrowseNode*>(index.internalPointer()) : nullptr;
}

// Looks only at the rows of the folder shown, not at what is unfolded below them; indexOfPath()
// goes deeper.
QModelIndex BrowseTableModel::indexOfTopRow(const QString& path) const {
    if (!rows_) return {};
    for (size_t i = 0; i < rows_->size(); ++i)
        if ((*rows_)[i].item.path == path) return index(static_cast<int>(i), 0);
    return {};
}

// Goes down one level at a time, into the one folder whose path begins the path sought. For
// "A/B/c.mov" it steps into "A", then "A/B", then finds the file there. The result is invalid when
// the path is gone or lies outside the folder shown.
QModelIndex BrowseTableModel::indexOfPath(const QString& path) const {
    if (!rows_) return {};
    QModelIndex at;
    const std::vector<BrowseNode>* list = rows_;
    while (list) {
        const std::vector<BrowseNode>* next = nullptr;
        for (size_t i = 0; i < list->size(); ++i) {
            const BrowseNode& node = (*list)[i];
            if (node.item.path == path) return index(static_cast<int>(i), 0, at);
            // The added slash makes the match end at a whole folder name: "Day 1" is not taken for
            // a parent of "Day 10/x.mov".
            if (node.children && path.startsWith(node.item.path + u'/')) {
                // Going through index() also records each parent on the way, so parent() works for
                // the row found even if the view has never unfolded the folders above it.
                at = index(static_cast<int>(i), 0, at);
                next = &*node.children;
                break;
            }
        }
        list = next;
    }
    return {};
}

// A node without a recorded parent is a top row, so its siblings are the rows of the folder shown.
const std::vector<BrowseNode>& BrowseTableModel::siblingsOf(const BrowseNode* node) const {
    const BrowseNode* parent = parents_.value(node, nullptr);
    return parent ? *parent->children : *rows_;
}

QModelIndex BrowseTableModel::index(int row, int column, const QModelIndex& parent) const {
    if (!rows_ || row < 0 || column < 0 || column >= columnCount()) return {};
    const BrowseNode* up = nodeAt(parent);
    const std::vector<BrowseNode>* list = up ? (up->children ? &*up->children : nullptr) : rows_;
    if (!list || row >= static_cast<int>(list->size())) return {};
    const BrowseNode* node = &(*list)[row];
    // The parent is noted as the child's index is made, since this is where parent() gets it from.
    // An index for a nested node must therefore come from here; made elsewhere, it would pass for
    // a top row.
    if (up) parents_.insert(node, up);
    return createIndex(row, column, const_cast<BrowseNode*>(node));
}

QModelIndex BrowseTableModel::parent(const QModelIndex& child) const {
    const BrowseNode* node = nodeAt(child);
    const BrowseNode* up = node ? parents_.value(node, nullptr) : nullptr;
    if (!up) return {};
    const std::vector<BrowseNode>& siblings = siblingsOf(up);
    // Siblings lie side by side in one vector, so the distance between addresses is the row: the
    // third sibling is 2 past the start. This holds because the tree is const and does not move
    // while it is shown.
    return createIndex(static_cast<int>(up - siblings.data()), 0, const_cast<BrowseNode*>(up));
}

int BrowseTableModel::rowCount(const QModelIndex& parent) const {
    if (!rows_) return 0;
    if (!parent.isValid()) return static_cast<int>(rows_->size());
    // Only the first column has children, as Qt's tree models have it; otherwise each cell of a
    // folder's row would claim the same rows.
    if (parent.column() != 0) return 0;
    const BrowseNode* node = nodeAt(parent);
    return node->children ? static_cast<int>(node->children->size()) : 0;
}

int BrowseTableModel::columnCount(const QModelIndex&) const {
    return column_.kind == BrowseColumn::Kind::none ? 4 : 5;
}

// A folder with nothing in it counts as having no children, so the view offers no arrow to unfold
// it.
bool BrowseTableModel::hasChildren(const QModelIndex& parent) const {
    if (!parent.isValid()) return rows_ && !rows_->empty();
    const BrowseNode* node = nodeAt(parent);
    return parent.column() == 0 && node->children && !node->children->empty();
}

QVariant BrowseTableModel::data(const QModelIndex& index, int role) const {
    const BrowseNode* node = nodeAt(index);
    if (!node) return {};
    const BrowseResult::Item& item = node->item;
    // The path is the same for each column, so a caller can ask any cell of the row for it.
    if (role == Qt::UserRole) return item.path;
    // Looked up only for the extra column while it shows backups. Everywhere else it stays empty,
    // and the roles below treat the cell as an ordinary one.
    const std::optional<BackupMarks::Mark> mark =
        index.column() == extra && column_.kind == BrowseColumn::Kind::backup && column_.marks
            ? column_.marks->mark(item.path, item.isFolder, static_cast<int>(item.fileCount))
            : std::nullopt;
    // A mark is a status label in the primary ink; the other cells are secondary.
    if (role == Qt::ForegroundRole && index.column() != name && !mark) {
        return QColor(Look::ink(QPalette(), Look::secondary));
    }
    if (role == Qt::DecorationRole) {
        if (index.column() == name) {
            return item.isFolder ? Look::tinted(QStringLiteral("folder.fill"), Look::systemBlue(QPalette()), 14)
                                 : Look::tinted(QStringLiteral("doc"), Look::ink(QPalette(), Look::secondary), 14);
        }
        return {};
    }
    // Three answers for BackupCell: an invalid value when there is no mark, -1 for a mark without
    // a dot (still checking), else the number of the dot's status.
    if (role == markRole) {
        if (!mark) return {};
        const std::optional<Status> status = markStatus(mark->state);
        return status ? static_cast<int>(*status) : -1;
    }
    // The dot's colour says nothing to a screen reader, so its status is spoken ahead of the
    // mark's words. Cells without a mark give no text of their own for this role.
    if (role == Qt::AccessibleTextRole && mark) {
        const std::optional<Status> status = markStatus(mark->state);
        return status ? StatusDot::spoken(*status) + QStringLiteral(": ") + mark->text : mark->text;
    }
    // Names come from the drive: a cell draws them on one line as their
    // characters are stored, and the tip gives them whole, never as markup.
    if (role == Qt::DisplayRole) return Text::oneLine(cellText(index.column(), item, mark));
    if (role == Qt::ToolTipRole) return Look::plainTip(cellText(index.column(), item, mark));
    return {};
}

QString BrowseTableModel::cellText(int column, const BrowseResult::Item& item,
                                   const std::optional<BackupMarks::Mark>& mark) const {
    switch (column) {
    case name:
        return item.name;
    case modified:
        return item.modified ? Texts::relativeDateTimeText(item.modified->toQDateTime()) : QStringLiteral("--");
    case size:
        // A folder that holds no files shows dashes instead of a size of zero; an empty file still
        // shows its size.
        return item.isFolder && item.fileCount == 0 ? QStringLiteral("--") : Texts::sizeText(item.size);
    case kind:
        return Texts::kindText(item.name, item.isFolder);
    case extra:
        // Dashes mean there is no mark for the row. For the "Also on" kind, the note is used only
        // when the list of drives is empty.
        if (column_.kind == BrowseColumn::Kind::backup) return mark ? mark->text : QStringLiteral("--");
        if (!item.alsoOn.isEmpty()) return Texts::compactNameList(item.alsoOn);
        return item.alsoOnNote.value_or(QString());
    }
    return {};
}

QVariant BrowseTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // value() gives an empty string for a section past the last header.
    return headers(column_.kind).value(section);
}

// ---- The browser ----

namespace {

// The "Backup" cell with a mark: the kit's status label, over the row's usual
// background and selection. With a mark or without, the cell keeps the gap
// between columns that the tuner gives the others.
class BackupCell : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Draws in two passes: the style paints the cell without its words, then the kit's label goes
    // on top. A cell without a mark is left to the standard delegate, in the same narrowed
    // rectangle.
    void paint(QPainter* painter, const QStyleOptionViewItem& given, const QModelIndex& index) const override {
        QStyleOptionViewItem option(given);
        option.rect.adjust(TableTuner::gap / 2, 0, -TableTuner::gap / 2, 0);
        const QVariant mark = index.data(BrowseTableModel::markRole);
        if (!mark.isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        const QWidget* view = option.widget;
        QStyle* style = view ? view->style() : QApplication::style();
        // Taken while the option still holds its text, since the style works out the text's area
        // from it. The text is cleared only after that, so that the style does not draw the words
        // under the label.
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &o, view);
        const QString text = o.text;
        o.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &o, painter, view);
        const bool selected = o.state & QStyle::State_Selected;
        // A selected row has the highlight behind it, so the label takes the ink that belongs to
        // that.
        const QColor ink = o.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        const int status = mark.toInt();
        // The view paints other cells with the same painter, so the label's font must not stay set
        // on it.
        painter->save();
        painter->setFont(o.font);
        StatusLabel::paint(*painter, area.adjusted(2, 0, -2, 0),
                           status < 0 ? std::nullopt : std::optional<Status>(static_cast<Status>(status)), text, ink,
                           o.palette);
        painter->restore();
    }
};

// The table: Return opens the current row, Ctrl+Up goes up, the menu is the
// row's.
class BrowseView : public RowMenuTree {
public:
    BrowseView(std::function<void(const QModelIndex&)> open, std::function<void()> up,
               std::function<QMenu*(const QModelIndex&)> menu, QWidget* parent)
        : RowMenuTree(parent), open_(std::move(open)), up_(std::move(up)), menu_(std::move(menu)) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // The keypad's Enter comes with the keypad's modifier: it opens the row as Return does.
        const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
            // Return without a current row does nothing, and it is not passed on to the base class
            // either.
            if (currentIndex().isValid()) open_(currentIndex());
            return;
        }
        // Caught before the base class sees it, where an Up key would move the current row instead
        // of leaving the folder.
        if (event->key() == Qt::Key_Up && event->modifiers() == Qt::ControlModifier) {
            up_();
            return;
        }
        RowMenuTree::keyPressEvent(event);
    }
    QMenu* rowMenu(const QModelIndex& row) override { return row.isValid() ? menu_(row) : nullptr; }

private:
    std::function<void(const QModelIndex&)> open_;
    std::function<void()> up_;
    std::function<QMenu*(const QModelIndex&)> menu_;
};

}  // namespace

DriveBrowser::DriveBrowser(AppModel& model, const DriveRecord& drive, int64_t free, BrowseColumn column, BrowsePick* pick,
                           QWidget* parent)
    : QWidget(parent), model_(model), drive_(drive), free_(free), column_(std::move(column)), pick_(pick) {
    setObjectName(QStringLiteral("driveBrowser"));
    // Without a pick to share with others the browser makes its own and owns it as a child, so
    // pick_ is never null from here on.
    if (!pick_) pick_ = new BrowsePick(this);
    auto* column0 = new QVBoxLayout(this);
    column0->setContentsMargins(0, 0, 0, 0);
    column0->setSpacing(0);

    auto* contentHost = new QWidget(this);
    content_ = new QStackedLayout(contentHost);
    column0->addWidget(contentHost, 1);

    loading_ = new QWidget(contentHost);
    loading_->setObjectName(QStringLiteral("browserLoading"));
    auto* loadingColumn = new QVBoxLayout(loading_);
    loadingColumn->setSpacing(10);
    loadingColumn->addStretch(1);
    auto* spinner = new Spinner(16, loading_);
    loadingColumn->addWidget(spinner, 0, Qt::AlignHCenter);
    // A drive's long name wraps, then ends in "…", rather than widening the page.
    loadingText_ = limitedLabel(2, Look::font(12), Look::secondary, loading_);
    loadingText_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    loadingText_->setObjectName(QStringLiteral("loadingText"));
    loadingColumn->addWidget(loadingText_, 0, Qt::AlignHCenter);
    loadingColumn->addStretch(1);
    content_->addWidget(loading_);

    browsing_ = new QWidget(contentHost);
    browsingColumn_ = new QVBoxLayout(browsing_);
    browsingColumn_->setContentsMargins(0, 0, 0, 0);
    browsingColumn_->setSpacing(0);
    rows_ = new BrowseTableModel(this);
    table_ = new BrowseView(
        [this](const QModelIndex& at) {
            if (const BrowseNode* node = rows_->nodeAt(at)) open(*node);
        },
        [this] { up(); },
        [this](const QModelIndex& at) -> QMenu* {
            const BrowseNode* node = rows_->nodeAt(at);
            return node ? menuFor(*node, this) : nullptr;
        },
        browsing_);
    table_->setObjectName(QStringLiteral("browseTable"));
    table_->setModel(rows_);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A double click opens the row; with this left on, it would unfold a folder as well.
    table_->setExpandsOnDoubleClick(false);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setFont(Look::font(12));
    table_->setFrameShape(QFrame::NoFrame);
    // Set even while there are only four columns: setFigures() can add the fifth later without
    // touching the delegate.
    table_->setItemDelegateForColumn(extra, new BackupCell(table_));
    tuner_ = new TableTuner(table_, 20, tunerName(column_.kind), columnsFor(column_.kind));
    connect(table_, &QTreeView::doubleClicked, this, [this](const QModelIndex& at) {
        if (const BrowseNode* node = rows_->nodeAt(at)) open(*node);
    });
    // Connected after setModel(), which creates the selection model. An invalid index has no node,
    // so losing the current row never clears the pick.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& at) {
        if (const BrowseNode* node = rows_->nodeAt(at)) pick_->setPath(node->item.path);
    });
    // A row selected again where the current row stands (a click or Space on
    // it once nothing is picked) is picked again.
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this](const QItemSelection& now) {
        if (now.isEmpty()) return;
        if (const BrowseNode* node = rows_->nodeAt(now.indexes().value(0))) pick_->setPath(node->item.path);
    });
    // refresh() walks unfolded_ while it unfolds rows again, and restoring_ keeps this handler and
    // the next from changing the set meanwhile.
    connect(table_, &QTreeView::expanded, this, [this](const QModelIndex& at) {
        if (const BrowseNode* node = rows_->nodeAt(at); node && !restoring_) unfolded_.insert(node->item.path);
    });
    connect(table_, &QTreeView::collapsed, this, [this](const QModelIndex& at) {
        if (const BrowseNode* node = rows_->nodeAt(at); node && !restoring_) unfolded_.remove(node->item.path);
    });
    browsingColumn_->addWidget(table_, 1);
    content_->addWidget(browsing_);

    column0->addWidget(divider(this));
    auto* pathHost = new QWidget(this);
    pathSlot_ = new QVBoxLayout(pathHost);
    pathSlot_->setContentsMargins(0, 0, 0, 0);
    column0->addWidget(pathHost);
    column0->addWidget(divider(this, 0.06));
    statusBar_ = new StatusBar(QString(), this);
    statusBar_->setObjectName(QStringLiteral("browserStatus"));
    column0->addWidget(statusBar_);

    connect(pick_, &BrowsePick::changed, this, &DriveBrowser::refresh);
    connect(&model_, &AppModel::changed, this, [this](AppModel::Field f) {
        using F = AppModel::Field;
        if (f == F::trees || f == F::browseFolder || f == F::mounts || f == F::drives || f == F::busy) refresh();
    });
    // Has to come last, since it fills the widgets, layouts and tuner made above.
    refresh();
}

// Covers a browser destroyed while still shown; after a hide event there is no wish left and this
// does nothing.
DriveBrowser::~DriveBrowser() { unwant(); }

void DriveBrowser::setFigures(const DriveRecord& drive, int64_t free, BrowseColumn column) {
    // Both comparisons are made before the members are overwritten below.
    const bool otherDrive = drive.uuid != drive_.uuid;
    const bool kindChanged = column.kind != column_.kind;
    if (otherDrive) {
        // The wish is filed under the old drive's uuid, so it has to be let go before drive_
        // changes. A pick made on the old drive means nothing on the new one.
        unwant();
        pick_->setPath(std::nullopt);
    }
    drive_ = drive;
    free_ = free;
    column_ = std::move(column);
    if (kindChanged) tuner_->setColumns(tunerName(column_.kind), columnsFor(column_.kind));
    // Another drive, or backup checks switched on or off while shown: the
    // tree is asked for again with the wish that now holds.
    if (isVisible()) want();
    refresh();
}

bool DriveBrowser::plugged() const { return pluggedValue(model_.plugged(drive_.uuid), &DriveSession::mount); }

// Asks for the tree, with what else is on other drives only for a backup drive while the sidebar
// shows backups. It can be called again at any time: the same wish is not sent twice.
void DriveBrowser::want() {
    const bool alsoOn = drive_.role == DriveRole::backup && model_.sidebar().showBackups();
    // wanted_ has three states, and an empty one equals neither true nor false, so the first call
    // always goes through.
    if (wanted_ == alsoOn) return;
    wanted_ = alsoOn;
    model_.trees().want(drive_.uuid, alsoOn);
}

void DriveBrowser::unwant() {
    // Tests whether there is a wish, not its value: a wish held as false must be withdrawn too.
    if (!wanted_) return;
    wanted_.reset();
    model_.trees().unwant(drive_.uuid);
}

void DriveBrowser::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    want();
}

void DriveBrowser::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    unwant();
}

// Can be called at any time and as often as needed. The table, the folder bar and the path bar
// each have a key made from what they show, and are left alone while it is the same, which keeps
// the scroll position, the focus and the selection.
void DriveBrowser::refresh() {
    // navigate() and the clearing of a lost pick below change several things in a row; the signals
    // sent in between must not draw a half-changed state.
    if (navigating_) return;
    bool barsMade = false;
    const bool isPlugged = plugged();
    const KnownDrive* known = model_.known(drive_.uuid);
    const AppModel::DriveTree* found = knownValue(known, &KnownDrive::tree);
    // A tree built while the drive is still being read for the first time has
    // nothing in it yet: that is loading, not an empty drive.
    const bool stillReading =
        found && found->nodes.empty() && pluggedValue(model_.plugged(drive_.uuid), &DriveSession::busy);
    QString status;
    if (!found || stillReading) {
        // With the key gone, the next tree to arrive fills the table even if it is the same build.
        // The table model still holds the old tree itself until setContent() empties it.
        held_.reset();
        shownKey_.reset();
        rows_->setContent(nullptr, nullptr, column_);
        loadingText_->setText(QStringLiteral("Loading ") + DriveList::shownName(drive_) + QStringLiteral("…"));
        content_->setCurrentWidget(loading_);
        status = Summary::browserStatusBar(drive_.filesTotal, free_);
        // An empty folder also makes up() do nothing while the drive loads.
        folder_.clear();
    } else {
        const AppModel::DriveTree& tree = *found;
        // The tree is copied once per build; a folder change only points elsewhere in it.
        if (!held_ || held_->built != tree.built || held_->key != tree.key)
            held_ = std::make_shared<const AppModel::DriveTree>(tree);
        const QString* remembered = knownValue(known, &KnownDrive::browseFolder);
        // A remembered folder that is no longer in the tree gives null, and the drive's top is
        // shown instead. folder_ records what is really on screen, not what was remembered.
        const BrowseNode* folderNode = remembered ? BrowseNodes::folder(held_->nodes, *remembered) : nullptr;
        folder_ = folderNode ? folderNode->item.path : QString();
        const std::vector<BrowseNode>* rows =
            folderNode && folderNode->children ? &*folderNode->children : &held_->nodes;
        // A difference in any of these refills the table. The place is the drive's uuid, a slash
        // and the folder, so the same folder name on two drives counts as two places.
        const TableKey key{held_->built, isPlugged, drive_.uuid + u'/' + folder_, column_, rows->size()};
        if (key != shownKey_) {
            // A rebuilt tree keeps the rows unfolded and the row picked; another folder starts folded.
            if (!shownKey_ || shownKey_->place != key.place) unfolded_.clear();
            shownKey_ = key;
            // This resets the model, and with that the view forgets its unfolded rows, current row
            // and selection; the steps below put them back.
            rows_->setContent(held_, rows, column_);
            ++resets_;
            tuner_->fit();
            tuner_->setPlace(key.place);
            restoring_ = true;
            // A path missing from the new tree is skipped but stays in the set, so the folder
            // unfolds again if a later build brings it back.
            for (const QString& path : unfolded_) {
                const QModelIndex at = rows_->indexOfPath(path);
                if (at.isValid()) table_->expand(at);
            }
            bool pickGone = false;
            if (pick_->path()) {
                // Picked again where it is, without the view unfolding a folded row to show it.
                const QModelIndex at = rows_->indexOfPath(*pick_->path());
                const bool autoScroll = table_->hasAutoScroll();
                table_->setAutoScroll(false);
                if (at.isValid()) table_->setCurrentIndex(at);
                table_->setAutoScroll(autoScroll);
                pickGone = !at.isValid();
            }
            restoring_ = false;
            if (pickGone) {
                // What was picked went from the drive: nothing is picked, and
                // what follows here draws the bars for that.
                navigating_ = true;
                pick_->setPath(std::nullopt);
                navigating_ = false;
            }
        }
        // The line break keeps name and folder apart: "A" with "BC" and "AB" with "C" would
        // otherwise give the same key.
        const QString barKey = DriveList::shownName(drive_) + u'\n' + folder_;
        if (barKey != folderBarKey_) {
            folderBarKey_ = barKey;
            const std::optional<BarFocus::Held> held = BarFocus::retire(browsingColumn_, folderBar_);
            folderBar_ = new FolderBar(DriveList::shownNameOpening(drive_), folder_, [this] { up(); },
                                       [this](const QString& path) { openFolder(path); }, browsing_);
            browsingColumn_->insertWidget(0, folderBar_);
            // The count is 2 only the first time, with the new bar and the table. Later the
            // divider is still there when a bar is replaced, which makes 3, or 4 with a
            // placeholder, so no second divider is added.
            if (browsingColumn_->count() == 2) browsingColumn_->insertWidget(1, divider(browsing_));
            BarFocus::carry(held, folderBar_, table_);
            barsMade = true;
        }
        // Made anew on each run, because its words depend on the drive's name, the folder and
        // whether the tree failed to load.
        delete placeholder_;
        placeholder_ = nullptr;
        if (rows->empty()) {
            // A failed tree is empty too, so it is tested first; otherwise a drive that could not
            // be read would be called empty.
            const QString said = held_->failed ? QStringLiteral("Veskar couldn't read what it knows about the files on ") +
                                                     DriveList::shownName(drive_) + QStringLiteral(". Open it again to try once more.")
                                 : folder_.isEmpty() ? QStringLiteral("Nothing on ") + DriveList::shownName(drive_) + QStringLiteral(" yet.")
                                                     : QStringLiteral("Nothing in this folder.");
            placeholder_ = new Placeholder(said, browsing_);
            browsingColumn_->addWidget(placeholder_, 1);
        }
        // Hidden when there are no rows, which leaves its space to the placeholder.
        table_->setVisible(!rows->empty());
        content_->setCurrentWidget(browsing_);
        status = Summary::browserStatusBar(held_->items, free_);
    }
    if (!isPlugged) status += QStringLiteral(" · files open once ") + DriveList::shownName(drive_) + QStringLiteral(" is plugged in");
    statusBar_->setText(status);

    // The path bar follows the picked row, or the folder shown when nothing is picked.
    const QString pathKey = DriveList::shownName(drive_) + u'\n' + pick_->path().value_or(folder_);
    if (pathKey != pathBarKey_) {
        pathBarKey_ = pathKey;
        const std::optional<BarFocus::Held> held = BarFocus::retire(pathSlot_, pathBar_);
        pathBar_ = new PathBar(std::nullopt, DriveList::shownNameOpening(drive_), pick_->path().value_or(folder_), QString(),
                               QStringLiteral("Open here"), [this](const QString& path) { openPicked(path); }, this);
        pathSlot_->addWidget(pathBar_);
        BarFocus::carry(held, pathBar_, table_);
        barsMade = true;
    }
    // New widgets join the end of the tab chain, so the order has to be set again after either bar
    // is replaced.
    if (barsMade) placeBarsForTab();
    // Nothing picked (a navigation to the folder shown let go of the pick): no
    // row looks picked either. The current row stays, as the keyboard's place:
    // the table taking the focus without one would pick its first row.
    if (!pick_->path() && table_->selectionModel()->hasSelection()) table_->selectionModel()->clearSelection();
}

// Tab goes through the window as it is read: the folder bar's stops, the table, then the path
// bar's.
void DriveBrowser::placeBarsForTab() {
    TabPlaces::place(this, TabPlaces::stopsIn(folderBar_) + QList<QWidget*>{table_} + TabPlaces::stopsIn(pathBar_));
}

// A folder opens inside the browser even when the drive is unplugged, since the tree is enough for
// that. A file needs the drive, so without it nothing happens.
void DriveBrowser::open(const BrowseNode& node) {
    if (node.item.isFolder) {
        openFolder(node.item.path);
    } else if (plugged()) {
        model_.sideBySide().openNearestFolder(node.item.path, drive_);
    }
}

void DriveBrowser::up() {
    // Up from the folder shown: a remembered folder gone from the tree shows
    // the top, where there is nowhere to go.
    if (folder_.isEmpty()) return;
    navigate([this] { model_.navigation().openEnclosingFolder(drive_.uuid); });
}

void DriveBrowser::openFolder(const QString& path) {
    navigate([this, path] { model_.navigation().openFolder(path, drive_.uuid); });
}

// The path bar may show a picked file, and then the folder around it is opened: "Day 1/A001.mov"
// opens "Day 1". A path the tree does not know, or any path while no tree is held, is passed on as
// it is.
void DriveBrowser::openPicked(const QString& path) {
    QString folder = path;
    if (held_) {
        if (const BrowseNode* node = BrowseNodes::node(held_->nodes, path); node && !node->item.isFolder)
            folder = parentPath(path);
    }
    navigate([this, folder] { model_.navigation().openFolder(folder, drive_.uuid); });
}

// Clearing the pick and changing the folder would each set off a refresh. Both are held back, so
// the bars are replaced once and the focus is carried over once. The refresh at the end runs even
// if the model reported no change.
void DriveBrowser::navigate(const std::function<void()>& go) {
    navigating_ = true;
    pick_->setPath(std::nullopt);
    go();
    navigating_ = false;
    refresh();
}

void DriveBrowser::addBackUpItem(const BrowseNode& node, QMenu* menu) {
    BackupRunner& runner = model_.backupRunner();
    const std::optional<DriveRecord> target = runner.target(drive_.uuid);
    // Without a target drive, or with backups hidden in the sidebar, the menu gets neither the
    // separator nor the item.
    if (!model_.sidebar().showBackups() || !target) return;
    const QString folder = BackupPick::folder(model_, drive_.uuid, node.item.path);
    menu->addSeparator();
    // The name is the last part of the path that is not empty, so both "A/B" and "A/B/" give "B".
    QAction* backUp = menu->addAction(QStringLiteral("Back up \u201c") +
                                      folder.section(u'/', -1, -1, QString::SectionSkipEmpty) +
                                      QStringLiteral("\u201d to ") + BackupPick::checkedName(*target) +
                                      QStringLiteral("\u2026"));
    backUp->setObjectName(QStringLiteral("backUp"));
    // The item stays visible but greyed out when the drive is unplugged, no folder was found,
    // nothing is left to back up, or a backup to that target is already running.
    backUp->setEnabled(plugged() && !folder.isEmpty() &&
                       !BackupPick::toBackUp(model_, drive_.uuid, folder, target).empty() &&
                       !runner.isRunning(target->uuid));
    // The target's uuid and the folder are copied, because the local variables are gone by the
    // time the item is chosen.
    connect(backUp, &QAction::triggered, this, [this, backup = target->uuid, folder] {
        BackupAsks::of(model_).askBackUp(drive_.uuid, backup, folder);
    });
}

// Builds a new menu for each request, so what is enabled reflects the drives plugged in at that
// moment.
QMenu* DriveBrowser::menuFor(const BrowseNode& node, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("browseRowMenu"));
    const bool isPlugged = plugged();
    QAction* show = menu->addAction(QStringLiteral("Show in File Manager"));
    show->setEnabled(isPlugged);
    // The path is copied because the tree can be rebuilt while the menu is open, which would leave
    // a reference into the node dangling.
    connect(show, &QAction::triggered, this, [this, path = node.item.path] { model_.sideBySide().openNearestFolder(path, drive_); });
    if (drive_.role == DriveRole::working && model_.driveList().hasBackupDrives()) {
        QAction* both = menu->addAction(QStringLiteral("Open with Backup in File Manager"));
        bool backupPlugged = false;
        // One plugged-in backup drive is enough to enable the item.
        for (const DriveRecord& b : model_.driveList().backups()) backupPlugged = backupPlugged || pluggedValue(model_.plugged(b.uuid), &DriveSession::mount);
        both->setEnabled(isPlugged && backupPlugged);
        // For a file, both drives are opened at the folder that holds it.
        const QString folder = node.item.isFolder ? node.item.path : parentPath(node.item.path);
        connect(both, &QAction::triggered, this, [this, folder] { model_.sideBySide().openBoth(folder, drive_.uuid); });
        addBackUpItem(node, menu);
    }
    // Runs after all items are added, so that the backup item gets the same capitals as the rest.
    for (QAction* a : menu->actions()) a->setText(Texts::titleText(a->text()));
    return menu;
}
