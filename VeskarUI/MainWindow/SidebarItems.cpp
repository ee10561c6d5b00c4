/*
 * Presents the drive lists as a tree of two levels, section headings with their drives below.
 * read() takes a snapshot of the sections together with the facts each row shows, and the index,
 * count and data methods answer from that snapshot, so the rows can't shift between two calls of
 * reload(). Whether a section is open, a drive's busy text and the progress of a backup are asked
 * of the model at the moment they are needed. reload() must therefore be called when the drives or
 * their facts change.
 */
#include "VeskarUI/MainWindow/SidebarItems.h"
#include "VeskarModel/Drives/DriveSession.h"
#include "VeskarModel/Drives/RoleKeeping.h"

#include "VeskarModel/CardSummary.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarUI/Backups/BackupRing.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Shapes.h"

#include <vector>

namespace {

using SidebarRoles::RowKind;

// Internal ids: headings are 0; rows are their section's number plus one.
constexpr quintptr headingId = 0;

// These keys name the folding sections to the model's open state and to heading(). "Plugged in"
// has the empty key, which marks it throughout as the section that doesn't fold.
const QString workingKey = QStringLiteral("working");
const QString backupsKey = QStringLiteral("backups");
const QString recentKey = QStringLiteral("recent");
const QString nothingPlugged = QStringLiteral("Nothing plugged in");

}  // namespace

SidebarItems::SidebarItems(AppModel& model, QObject* parent) : QAbstractItemModel(parent), model_(model) {
    sections_ = read();
}

// The facts are built in the order of the drives, one for each, and data() reads both with the
// same row number. "Plugged in" is added even when empty; working drives and recent cards only
// when there are some; the backup section whenever the drive list says it has backup drives.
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

// Returns true if the rows themselves changed and the model was reset, after which indexes held by
// the caller are void and must be looked up again. Returns false if only the contents changed.
// Rows count as the same when section keys, numbers of drives and uuids agree in order: a new name
// is an update in place, a drive moving to another section is a reset.
bool SidebarItems::reload() {
    std::vector<Section> next = read();
    bool sameRows = next.size() == sections_.size();
    // Once a difference is found both loops stop, so neither list is read past its end when their
    // sizes differ.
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
    // The shape is unchanged, so existing indexes stay good and a view keeps its selection and
    // open sections. Every row is announced as changed, as the facts are not compared.
    sections_ = std::move(next);
    for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
        const QModelIndex h = index(s, 0);
        emit dataChanged(h, h);
        // The count takes in the "Nothing plugged in" row; a section without rows has no range to
        // announce.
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
    // The id carries the section: the row 3 of section 2 gets id 3, and parent() takes one off to
    // find heading 2 again. The + 1 keeps rows of section 0 apart from headings.
    return row < rowCount(parent) ? createIndex(row, 0, static_cast<quintptr>(parent.row() + 1)) : QModelIndex();
}

QModelIndex SidebarItems::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == headingId) return {};
    return createIndex(static_cast<int>(child.internalId() - 1), 0, headingId);
}

// Folding doesn't change the count; a folded section still has its rows here.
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
    // Must come before the lookups below, which would read past the end of an empty list. The row
    // can only be the placeholder under "Plugged in", since rowCount() gives other empty sections
    // no rows.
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
    case Qt::AccessibleTextRole: return f.name;
    // Says in words what the row's right side shows as a picture, following the same indicator.
    case Qt::AccessibleDescriptionRole:
        if (f.indicator == DriveRowFacts::Indicator::busy) {
            // Null when there is no value to read for this drive; the description is then empty.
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
        // The stored fraction dates from the last reload(), while progress alone only repaints the
        // rows. The copy gets the current one, so the ring moves without the snapshot being
        // touched.
        DriveRowFacts live = f;
        if (live.indicator == DriveRowFacts::Indicator::backup)
            live.backupDone = BackupRing::fraction(model_.backupRunner(), d.uuid);
        return QVariant::fromValue(live);
    }
    default: return {};
    }
}

// Headings and the text row are enabled but not selectable: the keyboard can stand on them, yet
// they never become the selected drive.
Qt::ItemFlags SidebarItems::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    if (data(index, SidebarRoles::kind).toInt() == static_cast<int>(RowKind::drive))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return Qt::ItemIsEnabled;
}

// Sections are searched from the top, so a drive listed in two of them is found in the upper one.
// An unknown id gives an invalid index.
QModelIndex SidebarItems::indexOf(const QString& driveId) const {
    for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
        const auto& drives = sections_[static_cast<std::size_t>(s)].drives;
        for (int r = 0; r < static_cast<int>(drives.size()); ++r) {
            if (drives[static_cast<std::size_t>(r)].uuid == driveId) return index(r, 0, index(s, 0));
        }
    }
    return {};
}

// The empty key finds "Plugged in". A section left out for now, such as recent cards when there
// are none, gives an invalid index.
QModelIndex SidebarItems::heading(const QString& key) const {
    for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
        if (sections_[static_cast<std::size_t>(s)].key == key) return index(s, 0);
    }
    return {};
}
