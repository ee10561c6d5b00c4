#include "VeskarUI/Backups/BackupSettings.h"

#include "VeskarModel/AppModel.h"
#include "VeskarModel/Backups/BackupPick.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarUI/Backups/BackupFolderSheet.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/ElidingComboBox.h"
#include "VeskarUI/Kit/KitSwitch.h"
#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/WheelGuard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString chooseValue = QStringLiteral("choose");

QLabel* caption(const QString& text, QWidget* parent) {
    QLabel* l = plainLabel(text, Look::font(11), Look::secondary, parent);
    l->setWordWrap(true);
    return l;
}

// A switch over its caption, the caption under the switch's text.
QWidget* switchBlock(KitSwitch* s, const QString& text, QWidget* parent) {
    auto* w = new QWidget(parent);
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    s->setParent(w);
    column->addWidget(s, 0, Qt::AlignLeft);
    QLabel* c = caption(text, w);
    c->setContentsMargins(2 + 22 + 6, 0, 0, 0);
    column->addWidget(c);
    s->setAccessibleDescription(text);
    return w;
}

void setQuietly(QAbstractButton* b, bool on) {
    if (b->isChecked() == on) return;
    const QSignalBlocker quiet(b);
    b->setChecked(on);
}

}  // namespace

std::vector<std::pair<QString, QString>> BackupSettings::whereEntries(const AppModel& model, const DriveRecord& drive) {
    std::vector<std::pair<QString, QString>> out{{QStringLiteral("Asked the first time"), QString()},
                                                 {QStringLiteral("Same folders as on your working drive"),
                                                  QStringLiteral("same")}};
    const std::optional<BackupTo::Place> place = model.backupChoicesKeeping().choices().place(drive.uuid);
    if (place && place->kind == BackupTo::Place::Case::inside) {
        out.emplace_back(QStringLiteral("Inside \u201c") + place->folder.section(u'/', -1, -1, QString::SectionSkipEmpty) +
                             QStringLiteral("\u201d"),
                         whereValue(place));
    }
    if (model.driveList().isMounted(drive)) out.emplace_back(QStringLiteral("Choose a folder\u2026"), chooseValue);
    return out;
}

QString BackupSettings::whereValue(const std::optional<BackupTo::Place>& place) {
    if (!place) return {};
    if (place->kind == BackupTo::Place::Case::sameFolders) return QStringLiteral("same");
    return QStringLiteral("in:") + place->folder;
}

BackupFolderSheet* BackupSettings::folderSheet() const { return sheet_; }

BackupSettings::BackupSettings(AppModel& model, QWidget* parent, QWidget* sheetHost)
    : QWidget(parent), model_(model), afterCard_(new KitSwitch(QStringLiteral("After copying a card, back it up too"))),
      awake_(new KitSwitch(QStringLiteral("Keep the computer awake while backing up"))), gridHost_(new QWidget(this)),
      sheetHost_(sheetHost) {
    setObjectName(QStringLiteral("backupSettings"));
    // A sheet opened from the page this one replaces is still this page's to replace.
    if (sheetHost_) sheet_ = sheetHost_->findChild<BackupFolderSheet*>(QString(), Qt::FindDirectChildrenOnly);
    afterCard_->setObjectName(QStringLiteral("afterCard"));
    awake_->setObjectName(QStringLiteral("keepAwake"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(switchBlock(afterCard_,
                                  QStringLiteral("Once the card is on your working drive, Veskar copies those files on to "
                                                 "your backup drive. You can eject the card straight away."),
                                  this));
    column->addWidget(switchBlock(awake_, QStringLiteral("Only while it's on power. Closing a laptop's lid still pauses it."),
                                  this));
    gridHost_->setObjectName(QStringLiteral("backupDrivesGrid"));
    column->addWidget(gridHost_);
    column->addWidget(caption(QStringLiteral("Veskar only ever adds checked copies to a backup drive, in the folders "
                                             "above. It never replaces, moves or deletes anything on it."),
                              this));
    column->addStretch(1);

    connect(afterCard_, &QCheckBox::toggled, this, [this](bool on) { model_.backupChoicesKeeping().setAfterCard(on); });
    connect(awake_, &QCheckBox::toggled, this, [this](bool on) { model_.backupChoicesKeeping().setKeepsAwake(on); });
    connect(&model_, &AppModel::modelChanged, this, &BackupSettings::refresh);
    refresh();
}

std::vector<BackupSettings::Row> BackupSettings::rows() const {
    std::vector<Row> out;
    for (const DriveRecord& d : model_.driveList().backups())
        out.push_back({d.uuid, BackupPick::checkedName(d), DriveList::shownNameOpening(d), d.wasRead()});
    return out;
}

QCheckBox* BackupSettings::onBox(const QString& drive) const {
    for (QCheckBox* b : gridHost_->findChildren<QCheckBox*>(QStringLiteral("backUpToIt"))) {
        if (b->property("drive").toString() == drive) return b;
    }
    return nullptr;
}

QComboBox* BackupSettings::wherePicker(const QString& drive) const {
    for (QComboBox* c : gridHost_->findChildren<QComboBox*>(QStringLiteral("where"))) {
        if (c->property("drive").toString() == drive) return c;
    }
    return nullptr;
}

void BackupSettings::refresh() {
    const BackupChoices& choices = model_.backupChoicesKeeping().choices();
    setQuietly(afterCard_, choices.afterCard);
    setQuietly(awake_, choices.keepsAwake);
    const std::vector<Row> now = rows();
    if (!shownRows_ || *shownRows_ != now) buildGrid(now);
    for (const DriveRecord& d : model_.driveList().backups()) {
        if (QCheckBox* on = onBox(d.uuid)) setQuietly(on, choices.isOn(d.uuid));
        QComboBox* picker = wherePicker(d.uuid);
        if (!picker) continue;
        const auto entries = whereEntries(model_, d);
        bool same = picker->count() == static_cast<int>(entries.size());
        for (int i = 0; same && i < picker->count(); ++i)
            same = picker->itemText(i) == entries[i].first && picker->itemData(i).toString() == entries[i].second;
        const QSignalBlocker quiet(picker);
        if (!same) {
            picker->clear();
            for (const auto& [text, value] : entries) picker->addItem(text, value);
        }
        picker->setCurrentIndex(std::max(0, picker->findData(whereValue(choices.place(d.uuid)))));
    }
}

void BackupSettings::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The desktop's appearance changed while the page shows: the grid's drive
    // symbols are drawn again in the ink of the new palette.
    if (event->type() != QEvent::PaletteChange || !shownRows_) return;
    buildGrid(*shownRows_);
    refresh();
}

void BackupSettings::buildGrid(const std::vector<Row>& rows) {
    shownRows_ = rows;
    // The control the keyboard is on, to give the focus back to that drive's
    // control once the grid is made again: its old one goes with the grid (and,
    // hidden first, would pass the focus on to whatever comes next).
    std::optional<std::pair<QString, QString>> focused;
    if (QWidget* f = QApplication::focusWidget(); f && gridHost_->isAncestorOf(f))
        focused.emplace(f->objectName(), f->property("drive").toString());
    if (grid_) {
        emptyLayout(grid_);
        delete grid_;
    }
    grid_ = new QGridLayout(gridHost_);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(14);
    grid_->setVerticalSpacing(8);
    gridHost_->setVisible(!rows.empty());
    if (rows.empty()) {
        if (focused) setFocus(Qt::OtherFocusReason);
        return;
    }
    int r = 0;
    const QStringList heads{QStringLiteral("Backup drive"), QStringLiteral("Back up to it"), QStringLiteral("Where")};
    // Each heading on one line: a long drive name gives up its room, never a heading.
    for (int c = 0; c < heads.size(); ++c) {
        QLabel* head = caption(heads[c], gridHost_);
        head->setWordWrap(false);
        head->setObjectName(QStringLiteral("gridHead"));
        grid_->addWidget(head, r, c);
    }
    for (const Row& row : rows) {
        ++r;
        auto* name = new QWidget(gridHost_);
        auto* nameRow = new QHBoxLayout(name);
        nameRow->setContentsMargins(0, 0, 0, 0);
        nameRow->setSpacing(6);
        auto* icon = new QLabel(name);
        icon->setPixmap(Look::tinted(QStringLiteral("externaldrive"), Look::ink(palette(), Look::secondary), 14,
                                     devicePixelRatioF()));
        nameRow->addWidget(icon);
        // Beside the box and the picker a long name has little room: it
        // wraps onto a second line, then ends in "…" (whole in its tip).
        auto* shownName = new LineLimitedLabel(2, name);
        shownName->setFont(Look::font(12));
        shownName->setText(row.label);
        // Narrower than a label's usual least, so that beside the box and the
        // 260-wide picker the grid keeps to the settings window's width.
        shownName->setMinimumWidth(shownName->fontMetrics().averageCharWidth() * 7);
        nameRow->addWidget(shownName, 1);
        // Only as tall as its lines, on the row's middle: level with "Yes" and the picker.
        grid_->addWidget(name, r, 0, Qt::AlignVCenter);
        if (!row.read) {
            grid_->addWidget(plainLabel(QStringLiteral("Not read yet"), Look::font(12), Look::secondary, gridHost_), r, 1);
            grid_->addWidget(caption(QStringLiteral("Plug it in once so Veskar can read it."), gridHost_), r, 2);
            continue;
        }
        auto* on = new QCheckBox(QStringLiteral("Yes"), gridHost_);
        on->setObjectName(QStringLiteral("backUpToIt"));
        on->setProperty("drive", row.drive);
        on->setAccessibleName(QStringLiteral("Back up to ") + row.name);
        const QString drive = row.drive;
        // Off removes the setting rather than storing "off".
        connect(on, &QCheckBox::toggled, this,
                [this, drive](bool yes) { model_.backupChoicesKeeping().setOn(drive, yes); });
        grid_->addWidget(on, r, 1);
        // Held to 260, a longer choice ends in "…" (whole in its tip) rather than being clipped.
        auto* picker = new ElidingComboBox(gridHost_);
        picker->setObjectName(QStringLiteral("where"));
        picker->setProperty("drive", row.drive);
        picker->setAccessibleName(QStringLiteral("Where backups go on ") + row.name);
        // As wide as its longest entry, up to 260, whatever the name beside
        // it: a long name gives up its room, never the picker.
        picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        picker->setSizePolicy(QSizePolicy::Fixed, picker->sizePolicy().verticalPolicy());
        picker->setMaximumWidth(260);
        WheelGuard::install(picker);
        connect(picker, &QComboBox::activated, this,
                [this, picker, drive](int index) { picked(drive, picker->itemData(index).toString()); });
        grid_->addWidget(picker, r, 2);
    }
    grid_->setColumnStretch(3, 1);
    if (!focused) return;
    for (QWidget* w : gridHost_->findChildren<QWidget*>(focused->first)) {
        if (w->property("drive").toString() == focused->second) return focusMadeAgain(w);
    }
    setFocus(Qt::OtherFocusReason);  // that drive's row has no such control now: the focus stays in the page
}

void BackupSettings::picked(const QString& drive, const QString& value) {
    if (value == chooseValue) {
        chooseFolder(drive);
        refresh();  // the picker goes on showing the stored place
        return;
    }
    std::optional<BackupTo::Place> place;
    if (value == QStringLiteral("same")) place = BackupTo::Place::sameFolders();
    else if (value.startsWith(QStringLiteral("in:"))) place = BackupTo::Place::inside(value.mid(3));
    model_.backupChoicesKeeping().setPlace(drive, place);
}

void BackupSettings::chooseFolder(const QString& drive) {
    const std::optional<BackupTo::Place> stored = model_.backupChoicesKeeping().choices().place(drive);
    const QString chosen = stored && stored->kind == BackupTo::Place::Case::inside ? stored->folder : QString();
    if (sheet_) sheet_->deleteLater();
    sheet_ = new BackupFolderSheet(model_, drive, chosen, sheetHost_ ? sheetHost_.data() : this);
    sheet_->setAttribute(Qt::WA_DeleteOnClose);
    sheet_->open();
}
