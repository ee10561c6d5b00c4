#include "VeskarUI/MainWindow/Sidebar.h"
#include "VeskarModel/Drives/DriveSession.h"
#include "VeskarModel/Drives/RoleKeeping.h"

#include "VeskarModel/CardSummary.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarUI/Backups/BackupRing.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Shapes.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace {

using SidebarRoles::RowKind;

// Internal ids: headings are 0; rows are their section's number plus one.
constexpr quintptr headingId = 0;

const QString workingKey = QStringLiteral("working");
const QString backupsKey = QStringLiteral("backups");
const QString recentKey = QStringLiteral("recent");
const QString nothingPlugged = QStringLiteral("Nothing plugged in");

// The fields whose changes the sidebar shows.
bool sidebarField(AppModel::Field f) {
    using F = AppModel::Field;
    switch (f) {
    case F::drives:
    case F::mounts:
    case F::busy:
    case F::check1:
    case F::check2:
    case F::selection:
    case F::sidebarFolded:
    case F::showBackups:
    case F::asleep: return true;
    default: return false;
    }
}

}  // namespace

DriveRowFacts driveRowFacts(AppModel& model, const DriveRecord& drive) {
    DriveRowFacts f;
    const bool plugged = model.driveList().isMounted(drive);
    const bool busy = pluggedValue(model.plugged(drive.uuid), &DriveSession::busy);
    f.name = drive.name;
    f.symbol = drive.isComputerFolder()                 ? QStringLiteral("laptopcomputer")
               : drive.role == DriveRole::card ? QStringLiteral("sdcard")
                                               : QStringLiteral("externaldrive");
    f.dimmed = !plugged && drive.role != DriveRole::card;
    f.notReadYet = drive.role == DriveRole::backup && !drive.wasRead() && !busy;
    // The running backup's ring goes first.
    if (model.backupRunner().isRunning(drive.uuid)) {
        f.indicator = DriveRowFacts::Indicator::backup;
        f.backupDone = BackupRing::fraction(model.backupRunner(), drive.uuid);
    } else if (busy) {
        f.indicator = DriveRowFacts::Indicator::busy;
    } else if (const std::optional<Status> status = model.summary().status(drive)) {
        f.indicator = DriveRowFacts::Indicator::dot;
        f.status = *status;
    }
    f.eject = drive.role == DriveRole::backup && plugged;
    return f;
}

QMenu* driveMenu(AppModel& model, const DriveRecord& drive, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("driveMenu"));
    const DriveSession* session = model.plugged(drive.uuid);
    const bool looksLikeCard = session && session->looksLikeCardBecause();
    const bool plugged = model.driveList().isMounted(drive);
    QMenu* roles = menu->addMenu(looksLikeCard ? QStringLiteral("This is a…") : QStringLiteral("This drive is a…"));
    roles->setObjectName(QStringLiteral("roleMenu"));
    QPointer<AppModel> m(&model);
    const auto role = [&](const QString& text, DriveRole r) {
        QAction* a = roles->addAction(text);
        QObject::connect(a, &QAction::triggered, roles, [m, drive, r] {
            if (m) m->roleKeeping().changeRole(drive, r);
        });
        return a;
    };
    role(QStringLiteral("Card"), DriveRole::card);
    if (!looksLikeCard) {
        role(QStringLiteral("My working drive"), DriveRole::working)->setEnabled(plugged);
        role(QStringLiteral("Backup drive"), DriveRole::backup);
    }
    role(QStringLiteral("Ignore"), DriveRole::ignore);
    if (plugged) {
        QAction* again = menu->addAction(QStringLiteral("Check again"));
        QObject::connect(again, &QAction::triggered, menu, [m, drive] {
            if (DriveSession* session = m ? m->plugged(drive.uuid) : nullptr) session->checkAgain();
        });
    }
    // The row's eject button, for the keyboard: the same action from the menu.
    if (drive.role == DriveRole::backup && plugged) {
        QAction* eject = menu->addAction(QStringLiteral("Eject"));
        QObject::connect(eject, &QAction::triggered, menu, [m, drive] {
            if (DriveSession* session = m ? m->plugged(drive.uuid) : nullptr) session->eject();
        });
    }
    return menu;
}

// ---- SidebarItems ----

SidebarItems::SidebarItems(AppModel& model, QObject* parent) : QAbstractItemModel(parent), model_(model) {
    sections_ = read();
}

std::vector<SidebarItems::Section> SidebarItems::read() const {
    std::vector<Section> out;
    const auto add = [&](const QString& key, const QString& title, std::vector<DriveRecord> drives) {
        Section s{key, title, std::move(drives), {}};
        for (const DriveRecord& d : s.drives) s.facts.push_back(driveRowFacts(model_, d));
        out.push_back(std::move(s));
    };
    add(QString(), QStringLiteral("Plugged in"), model_.driveList().pluggedIn());
    if (std::vector<DriveRecord> w = model_.driveList().unpluggedWorking(); !w.empty()) add(workingKey, QStringLiteral("Working drives"), w);
    if (model_.driveList().hasBackupDrives()) add(backupsKey, QStringLiteral("Backup drives"), model_.driveList().backups());
    if (std::vector<DriveRecord> r = model_.driveList().recentCards(); !r.empty()) add(recentKey, QStringLiteral("Recently checked"), r);
    return out;
}

bool SidebarItems::reload() {
    std::vector<Section> next = read();
    bool sameRows = next.size() == sections_.size();
    for (std::size_t i = 0; sameRows && i < next.size(); ++i) {
        sameRows = next[i].key == sections_[i].key && next[i].drives.size() == sections_[i].drives.size();
        for (std::size_t j = 0; sameRows && j < next[i].drives.size(); ++j)
            sameRows = next[i].drives[j].uuid == sections_[i].drives[j].uuid;
    }
    if (!sameRows) {
        beginResetModel();
        sections_ = std::move(next);
        endResetModel();
        return true;
    }
    sections_ = std::move(next);
    for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
        const QModelIndex h = index(s, 0);
        emit dataChanged(h, h);
        const int n = rowCount(h);
        if (n > 0) emit dataChanged(index(0, 0, h), index(n - 1, 0, h));
    }
    return false;
}

QModelIndex SidebarItems::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0) return {};
    if (!parent.isValid()) {
        return row < static_cast<int>(sections_.size()) ? createIndex(row, 0, headingId) : QModelIndex();
    }
    if (parent.internalId() != headingId) return {};
    return row < rowCount(parent) ? createIndex(row, 0, static_cast<quintptr>(parent.row() + 1)) : QModelIndex();
}

QModelIndex SidebarItems::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == headingId) return {};
    return createIndex(static_cast<int>(child.internalId() - 1), 0, headingId);
}

int SidebarItems::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return static_cast<int>(sections_.size());
    if (parent.internalId() != headingId) return 0;
    const Section& s = sections_[static_cast<std::size_t>(parent.row())];
    if (s.key.isEmpty() && s.drives.empty()) return 1;  // "Nothing plugged in"
    return static_cast<int>(s.drives.size());
}

QVariant SidebarItems::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (index.internalId() == headingId) {
        const Section& s = sections_[static_cast<std::size_t>(index.row())];
        const bool open = s.key.isEmpty() || model_.sidebar().sectionOpen(s.key);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole: return s.title;
        case Qt::AccessibleDescriptionRole: return s.key.isEmpty() ? QVariant() : QVariant(open ? QStringLiteral("open") : QStringLiteral("folded"));
        case Qt::ToolTipRole:
            if (s.key.isEmpty()) return {};
            return Look::plainTip((open ? QStringLiteral("Hide ") : QStringLiteral("Show ")) + s.title.toLower());
        case SidebarRoles::kind: return QVariant::fromValue(static_cast<int>(RowKind::heading));
        case SidebarRoles::sectionKey: return s.key;
        case SidebarRoles::open: return open;
        default: return {};
        }
    }
    const Section& s = sections_[static_cast<std::size_t>(index.internalId() - 1)];
    if (s.drives.empty()) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole: return nothingPlugged;
        case SidebarRoles::kind: return static_cast<int>(RowKind::text);
        default: return {};
        }
    }
    const DriveRecord& d = s.drives[static_cast<std::size_t>(index.row())];
    const DriveRowFacts& f = s.facts[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return d.name;
    case Qt::AccessibleDescriptionRole:
        if (f.indicator == DriveRowFacts::Indicator::busy) {
            const QString* busy = pluggedValue(model_.plugged(d.uuid), &DriveSession::busy);
            return busy ? *busy : QString();
        }
        if (f.indicator == DriveRowFacts::Indicator::backup) return BackupRing::tip(model_.backupRunner(), d.uuid);
        if (f.indicator == DriveRowFacts::Indicator::dot) return StatusDot::spoken(f.status);
        return f.notReadYet ? QStringLiteral("Not read yet") : QString();
    case SidebarRoles::kind: return static_cast<int>(RowKind::drive);
    case SidebarRoles::driveId: return d.uuid;
    case Qt::ToolTipRole:
        if (f.indicator == DriveRowFacts::Indicator::backup) return BackupRing::tip(model_.backupRunner(), d.uuid);
        return {};
    case SidebarRoles::facts: {
        DriveRowFacts live = f;
        if (live.indicator == DriveRowFacts::Indicator::backup)
            live.backupDone = BackupRing::fraction(model_.backupRunner(), d.uuid);
        return QVariant::fromValue(live);
    }
    default: return {};
    }
}

Qt::ItemFlags SidebarItems::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    if (data(index, SidebarRoles::kind).toInt() == static_cast<int>(RowKind::drive))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return Qt::ItemIsEnabled;
}

QModelIndex SidebarItems::indexOf(const QString& driveId) const {
    for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
        const auto& drives = sections_[static_cast<std::size_t>(s)].drives;
        for (int r = 0; r < static_cast<int>(drives.size()); ++r) {
            if (drives[static_cast<std::size_t>(r)].uuid == driveId) return index(r, 0, index(s, 0));
        }
    }
    return {};
}

QModelIndex SidebarItems::heading(const QString& key) const {
    for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
        if (sections_[static_cast<std::size_t>(s)].key == key) return index(s, 0);
    }
    return {};
}

// ---- SidebarDelegate ----

QRect SidebarDelegate::ejectRect(const QRect& row) {
    return QRect(row.right() - 8 - 18 + 1, row.center().y() - 9, 18, 18);
}

QSize SidebarDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    const auto kind = static_cast<RowKind>(index.data(SidebarRoles::kind).toInt());
    return QSize(180, kind == RowKind::heading ? 26 : 28);
}

void SidebarDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = option.palette;
    const QRect r = option.rect.adjusted(8, 0, -8, 0);
    const auto kind = static_cast<RowKind>(index.data(SidebarRoles::kind).toInt());
    if (kind == RowKind::heading) {
        const bool folds = !index.data(SidebarRoles::sectionKey).toString().isEmpty();
        if (folds) {
            p->save();
            const QPointF c(r.left() + 4.5, r.center().y() + 1);
            p->translate(c);
            if (index.data(SidebarRoles::open).toBool()) p->rotate(90);
            const QPixmap chevron = Look::tinted(QStringLiteral("chevron.right"), Look::ink(pal, Look::secondary), 8, p->device()->devicePixelRatioF());
            p->drawPixmap(QPointF(-4, -4), chevron);
            p->restore();
        }
        p->setFont(Look::font(11, QFont::DemiBold));
        p->setPen(Look::ink(pal, Look::secondary));
        p->drawText(r.adjusted(9 + 5, 2, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, index.data().toString());
        // The keyboard on a heading (which is never selected) shows as a ring.
        if (folds && (option.state & QStyle::State_HasFocus)) {
            p->setPen(QPen(Look::systemBlue(pal), 1.5));
            p->setBrush(Qt::NoBrush);
            p->drawRoundedRect(QRectF(option.rect).adjusted(4.75, 1.75, -4.75, -1.75), 6, 6);
        }
    } else if (kind == RowKind::text) {
        p->setFont(Look::font(13));
        p->setPen(Look::ink(pal, Look::tertiary));
        p->drawText(r.adjusted(22, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, index.data().toString());
    } else {
        const auto f = index.data(SidebarRoles::facts).value<DriveRowFacts>();
        if (option.state & QStyle::State_Selected) {
            p->setPen(Qt::NoPen);
            QColor sel = Look::systemBlue(pal);
            sel.setAlphaF(option.state & QStyle::State_HasFocus ? 0.9f : 0.25f);
            p->setBrush(sel);
            p->drawRoundedRect(QRectF(option.rect.adjusted(4, 1, -4, -1)), 6, 6);
        }
        const bool onBlue = (option.state & QStyle::State_Selected) && (option.state & QStyle::State_HasFocus);
        const QColor text = onBlue ? QColor(Qt::white) : Look::ink(pal, f.dimmed ? Look::secondary : 1.0);
        int x = r.left() + 2;
        p->drawPixmap(QPointF(x + 1, r.center().y() - 7), Look::tinted(f.symbol, onBlue ? QColor(Qt::white) : Look::ink(pal, Look::secondary), 14, p->device()->devicePixelRatioF()));
        x += 16 + 6;
        int right = r.right();
        if (f.eject) {
            const QRect e = ejectRect(option.rect);
            p->drawPixmap(QPointF(e.left() + 4, e.top() + 4), Look::tinted(QStringLiteral("eject"), onBlue ? QColor(Qt::white) : Look::ink(pal, Look::secondary), 10, p->device()->devicePixelRatioF()));
            right = e.left() - 6;
        }
        if (f.indicator == DriveRowFacts::Indicator::backup) {
            BackupRing::paint(*p, QRectF(right - 12, r.center().y() - 6, 12, 12), pal, f.backupDone);
            right -= 12 + 6;
        } else if (f.indicator == DriveRowFacts::Indicator::busy) {
            Spinner::paint(*p, QRectF(right - 12, r.center().y() - 6, 12, 12), pal, Spinner::angleNow());
            right -= 12 + 6;
        } else if (f.indicator == DriveRowFacts::Indicator::dot) {
            p->setPen(Qt::NoPen);
            p->setBrush(StatusDot::colour(f.status, pal));
            p->drawEllipse(QRectF(right - 7, r.center().y() - 3.5, 7, 7));
            right -= 7 + 6;
        }
        if (f.notReadYet) {
            p->setFont(Look::font(11));
            p->setPen(onBlue ? QColor(Qt::white) : Look::ink(pal, Look::tertiary));
            const QString nr = QStringLiteral("Not read yet");
            const int w = QFontMetrics(p->font()).horizontalAdvance(nr);
            p->drawText(QRect(right - w, r.top(), w, r.height()), Qt::AlignVCenter | Qt::AlignRight, nr);
            right -= w + 4;
        }
        p->setFont(Look::font(13));
        p->setPen(text);
        const QRect nameBox = nameRect(option.rect, f);
        p->drawText(nameBox, Qt::AlignVCenter | Qt::AlignLeft,
                    QFontMetrics(p->font()).elidedText(f.name, Qt::ElideRight, nameBox.width()));
    }
    p->restore();
}

QRect SidebarDelegate::nameRect(const QRect& row, const DriveRowFacts& f) {
    const QRect r = row.adjusted(8, 0, -8, 0);
    const int x = r.left() + 2 + 16 + 6;
    int right = f.eject ? ejectRect(row).left() - 6 : r.right();
    switch (f.indicator) {
    case DriveRowFacts::Indicator::backup:
    case DriveRowFacts::Indicator::busy: right -= 12 + 6; break;
    case DriveRowFacts::Indicator::dot: right -= 7 + 6; break;
    case DriveRowFacts::Indicator::none: break;
    }
    if (f.notReadYet) right -= QFontMetrics(Look::font(11)).horizontalAdvance(QStringLiteral("Not read yet")) + 4;
    return QRect(x, r.top(), std::max(0, right - 4 - x), r.height());
}

bool SidebarDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                const QModelIndex& index) {
    if (static_cast<RowKind>(index.data(SidebarRoles::kind).toInt()) == RowKind::drive) {
        const auto f = index.data(SidebarRoles::facts).value<DriveRowFacts>();
        if (f.eject && ejectRect(option.rect).contains(event->pos())) {
            QToolTip::showText(event->globalPos(), Look::plainTip(QStringLiteral("Eject ") + f.name), view);
            return true;
        }
        // A name cut with "…" is given whole as the row's tip.
        if (QFontMetrics(Look::font(13)).horizontalAdvance(f.name) > nameRect(option.rect, f).width()) {
            QToolTip::showText(event->globalPos(), Look::plainTip(f.name), view);
            return true;
        }
        QToolTip::hideText();
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

// ---- SidebarList ----

SidebarList::SidebarList(AppModel& model, QWidget* parent)
    : QTreeView(parent), model_(model), items_(new SidebarItems(model, this)), spin_(new QTimer(this)) {
    setObjectName(QStringLiteral("sidebarList"));
    setAccessibleName(QStringLiteral("Drives"));
    setModel(items_);
    setItemDelegate(new SidebarDelegate(this));
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(0);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(false);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popUpMenu(indexAt(at), viewport()->mapToGlobal(at)); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& now) {
        if (!applying_) chosen(now);
    });
    spin_->setInterval(80);
    connect(spin_, &QTimer::timeout, viewport(), qOverload<>(&QWidget::update));
    apply();
}

void SidebarList::apply() {
    applying_ = true;
    items_->reload();
    applyFolds();
    applySelection();
    // The rows' spinners turn while any drive listed is at work.
    const std::vector<DriveRecord>& listed = model_.driveList().all();
    const bool anyBusy = std::any_of(listed.begin(), listed.end(), [this](const DriveRecord& d) {
        return pluggedValue(model_.plugged(d.uuid), &DriveSession::busy) != nullptr;
    });
    if (!anyBusy) spin_->stop();
    else if (!spin_->isActive()) spin_->start();
    applying_ = false;
}

void SidebarList::applyFolds() {
    for (int s = 0; s < items_->rowCount(); ++s) {
        const QModelIndex h = items_->index(s, 0);
        const bool open = h.data(SidebarRoles::open).toBool();
        if (isExpanded(h) != open) setExpanded(h, open);
    }
}

void SidebarList::applySelection() {
    const QModelIndex want = model_.selection() ? items_->indexOf(*model_.selection()) : QModelIndex();
    // The keyboard resting on a heading or a text row stays there (a second
    // Return folds again, it does not land on a drive); the drive chosen is
    // marked all the same.
    const QModelIndex current = currentIndex();
    if (current.isValid() &&
        static_cast<SidebarRoles::RowKind>(current.data(SidebarRoles::kind).toInt()) != SidebarRoles::RowKind::drive) {
        if (!want.isValid())
            selectionModel()->clearSelection();
        else if (!selectionModel()->isSelected(want))
            selectionModel()->select(want, QItemSelectionModel::ClearAndSelect);
        return;
    }
    if (want == current && (!want.isValid() || selectionModel()->isSelected(want))) return;
    if (want.isValid()) {
        selectionModel()->setCurrentIndex(want, QItemSelectionModel::ClearAndSelect);
    } else {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}

void SidebarList::chosen(const QModelIndex& index) {
    if (static_cast<SidebarRoles::RowKind>(index.data(SidebarRoles::kind).toInt()) != SidebarRoles::RowKind::drive) return;
    const QString id = index.data(SidebarRoles::driveId).toString();
    if (model_.selection() != id) model_.setSelection(id);
}

QItemSelectionModel::SelectionFlags SidebarList::selectionCommand(const QModelIndex& index, const QEvent* event) const {
    // Moving onto a heading or a text row chooses nothing: the drive chosen stays marked.
    if (index.isValid() &&
        static_cast<SidebarRoles::RowKind>(index.data(SidebarRoles::kind).toInt()) != SidebarRoles::RowKind::drive)
        return QItemSelectionModel::NoUpdate;
    return QTreeView::selectionCommand(index, event);
}

void SidebarList::mousePressEvent(QMouseEvent* event) {
    const QModelIndex i = indexAt(event->position().toPoint());
    const auto kind = static_cast<SidebarRoles::RowKind>(i.data(SidebarRoles::kind).toInt());
    if (i.isValid() && event->button() == Qt::LeftButton) {
        if (kind == SidebarRoles::RowKind::heading) {
            fold(i);
            event->accept();
            return;
        }
        if (kind == SidebarRoles::RowKind::text) {
            event->accept();
            return;
        }
        const auto f = i.data(SidebarRoles::facts).value<DriveRowFacts>();
        if (f.eject && SidebarDelegate::ejectRect(visualRect(i)).contains(event->position().toPoint())) {
            if (const std::optional<DriveRecord> d = model_.drive(i.data(SidebarRoles::driveId).toString())) {
                if (DriveSession* plugged = model_.plugged(d->uuid)) plugged->eject();
            }
            event->accept();
            return;
        }
    }
    QTreeView::mousePressEvent(event);
}

bool SidebarList::foldKey(const QKeyEvent* event) {
    const int key = event->key();
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool SidebarList::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && foldKey(static_cast<QKeyEvent*>(event)) &&
        folds(currentIndex())) {
        event->accept();
        return true;
    }
    return QTreeView::event(event);
}

void SidebarList::popUpMenu(const QModelIndex& row, const QPoint& at) {
    const std::optional<DriveRecord> d = model_.drive(row.data(SidebarRoles::driveId).toString());
    if (!row.isValid() || !d) return;
    QMenu* menu = driveMenu(model_, *d, this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(at);
}

void SidebarList::keyPressEvent(QKeyEvent* event) {
    // A folding heading is a button: Space or Return on it folds or unfolds its section.
    if (foldKey(event) && fold(currentIndex())) {
        event->accept();
        return;
    }
    // Shift+F10, for keyboards without a menu key: the menu of the row the keyboard is on, beside it.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        const QModelIndex at = currentIndex();
        if (at.isValid()) {
            scrollTo(at);
            popUpMenu(at, viewport()->mapToGlobal(visualRect(at).center()));
        }
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

bool SidebarList::folds(const QModelIndex& heading) const {
    return heading.isValid() &&
           static_cast<SidebarRoles::RowKind>(heading.data(SidebarRoles::kind).toInt()) == SidebarRoles::RowKind::heading &&
           !heading.data(SidebarRoles::sectionKey).toString().isEmpty();
}

bool SidebarList::fold(const QModelIndex& heading) {
    if (!folds(heading)) return false;
    model_.sidebar().setSectionOpen(heading.data(SidebarRoles::sectionKey).toString(),
                                    !heading.data(SidebarRoles::open).toBool());
    return true;
}

// ---- Sidebar ----

Sidebar::Sidebar(AppModel& model, QWidget* parent)
    : QWidget(parent), model_(model), list_(new SidebarList(model, this)), asleepSpace_(new QWidget(this)),
      testNote_(new QLabel(this)) {
    setObjectName(QStringLiteral("sidebar"));
    setFixedWidth(196);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (Look::sidebarWordmark) {
        auto* mark = new Wordmark(21, this);
        column->addSpacing(52);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(26, 0, 0, 0);
        row->addWidget(mark);
        row->addStretch();
        column->addLayout(row);
    }
    column->addSpacing(Look::sidebarWordmark ? 8 : 34);
    column->addWidget(list_, 1);
    asleepSpace_->setObjectName(QStringLiteral("asleepSpace"));
    column->addWidget(asleepSpace_, 1);

    testNote_->setObjectName(QStringLiteral("testModeNote"));
    testNote_->setTextFormat(Qt::PlainText);
    testNote_->setText(QStringLiteral("Test mode: FAKE drives"));
    testNote_->setFont(Look::font(11));
    testNote_->setAccessibleName(testNote_->text());
    QPalette pal = testNote_->palette();
    pal.setColor(QPalette::WindowText, Look::ink(pal, Look::secondary));
    testNote_->setPalette(pal);
    auto* noteRow = new QHBoxLayout;
    noteRow->setContentsMargins(14, 10, 14, 10);
    noteRow->setSpacing(5);
    auto* tube = new QLabel(this);
    tube->setPixmap(Look::tinted(QStringLiteral("testtube.2"), Look::ink(pal, Look::secondary), 12, devicePixelRatioF()));
    tube->setObjectName(QStringLiteral("testModeIcon"));
    noteRow->addWidget(tube);
    noteRow->addWidget(testNote_, 1);
    column->addLayout(noteRow);
    testNote_->setProperty("icon", QVariant::fromValue(static_cast<QObject*>(tube)));

    connect(&model_, &AppModel::changed, this, [this](AppModel::Field f) {
        if (sidebarField(f)) apply();
    });
    // A ring comes or goes with a backup; between, only the rings are drawn again.
    connect(&model_.backupRunner(), &BackupRunner::changed, this, [this](BackupRunner::Field f) {
        if (f != BackupRunner::Field::progress) return;
        QStringList now;
        for (const auto& [backup, progress] : model_.backupRunner().progress()) now << backup;
        if (now != backupsShown_) {
            backupsShown_ = now;
            apply();
        } else {
            list_->viewport()->update();
        }
    });
    apply();
}

void Sidebar::apply() {
    const bool asleep = model_.asleep();
    list_->setVisible(!asleep);
    asleepSpace_->setVisible(asleep);
    const bool fake = model_.scope() == DriveScope::fake;
    testNote_->setVisible(fake);
    if (auto* icon = qobject_cast<QWidget*>(testNote_->property("icon").value<QObject*>())) icon->setVisible(fake);
    if (!asleep) list_->apply();
}

void Sidebar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Look::sidebarBackground(palette()));
}
