// The page of one catalogued drive: its role and folder layout, its drive line
// and note, how far Veskar knows it, and the way to forget it.
#include "Common/Tasks.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/AppModel.h"
#include "VeskarModel/Drives/DriveSession.h"
#include "VeskarModel/Drives/RoleKeeping.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/LinkButton.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/QuestionText.h"
#include "VeskarUI/Kit/WheelGuard.h"
#include "VeskarUI/Settings/KnowRow.h"
#include "VeskarUI/Settings/SettingsRows.h"
#include "VeskarUI/Settings/SettingsSection.h"
#include "VeskarUI/Settings/SettingsTexts.h"
#include "VeskarUI/Settings/SettingsView.h"

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The order is that of the picker's items in roleRow, where the chosen index is looked up here:
// index 1, Backup, gives DriveRole::backup. A further role needs its entry and item at the same
// place, and the 3 in pickerIndex and the 2 in roleRow's index check raised.
const DriveRole pickerRoles[] = {DriveRole::working, DriveRole::backup, DriveRole::ignore};

int pickerIndex(DriveRole role) {
    for (int i = 0; i < 3; ++i)
        if (pickerRoles[i] == role) return i;
    return -1;  // a card or a drive not yet assigned: nothing chosen
}

}  // namespace

// `mounted` tests whether pluggedValue gives a mount at all. A session with only `other` set
// passes true and then false to the text; a drive with neither passes false twice.
QString SettingsView::driveDetail(const DriveRecord& drive) {
    const DriveSession* session = model_.plugged(drive.uuid);
    const bool mounted = pluggedValue(session, &DriveSession::mount);
    return SettingsTexts::driveDetail(drive, mounted || pluggedValue(session, &DriveSession::other), mounted,
                                      ComputerFolders::rootId(drive.uuid));
}

QString SettingsView::driveKey(const DriveRecord& drive) {
    // The Fingerprints row follows its progress in place (refreshNow).
    const QStringList key{QStringLiteral("drive"), drive.uuid, DriveList::shownNameOpening(drive), QString::number(int(drive.role)),
                          QString::number(drive.isComputerFolder()), driveDetail(drive)};
    // Joins what the page shows of the drive into one text, so a new name, role or detail line
    // changes the key. The role goes in as its number.
    return key.join(QLatin1Char('|'));
}

QWidget* SettingsView::roleRow(const DriveRecord& drive, QWidget* parent) {
    QLabel* usedAs = plainLabel(QStringLiteral("Used as"), Look::font(13), 1.0, nullptr);
    // A computer folder gets fixed text in place of the picker, so its role cannot be changed from
    // this row.
    if (drive.isComputerFolder()) {
        auto* end = new QWidget;
        auto* line = new QHBoxLayout(end);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(plainLabel(QStringLiteral("Working folder"), Look::font(13), Look::secondary, end));
        // The button is there only while a mount is known. The lambda takes a copy of the path,
        // since `mount` points at a value held elsewhere that may be gone by the click.
        if (const QString* mount = pluggedValue(model_.plugged(drive.uuid), &DriveSession::mount)) {
            auto* show = new QPushButton(QStringLiteral("Show in File Manager"), end);
            show->setObjectName(QStringLiteral("showInFileManager"));
            connect(show, &QPushButton::clicked, this,
                    [this, path = *mount] { model_.hooks().desktop.openInFileManager(QUrl::fromLocalFile(path)); });
            line->addWidget(show);
        }
        return SettingsRows::endRow(usedAs, end, parent);
    }
    auto* picker = new QComboBox;
    picker->setObjectName(QStringLiteral("rolePicker"));
    picker->addItem(QStringLiteral("Working"));
    picker->addItem(QStringLiteral("Backup"));
    picker->addItem(QStringLiteral("Ignore"));
    // For a role outside pickerRoles this is -1, which leaves the picker blank.
    picker->setCurrentIndex(pickerIndex(drive.role));
    picker->setAccessibleName(QStringLiteral("Used as"));
    WheelGuard::install(picker);
    // `activated` comes only from the user's choice, so the setCurrentIndex calls here do not
    // start another role change. The picker may be gone by the time setRole is done, so it is held
    // by QPointer and the drive by value.
    connect(picker, &QComboBox::activated, this, [this, drive, guard = QPointer<QComboBox>(picker)](int index) {
        if (index < 0 || index > 2) return;
        // The picker shows the choice while it is made (the drive may be read
        // first); once made, what the catalog holds, so a change that did not
        // happen shows the old role again.
        Tasks::afterDone(this, model_.roleKeeping().setRole(drive, pickerRoles[index]), [this, drive, guard] {
            if (!guard) return;
            // The captured drive still has the role from before the choice, so the record is
            // looked up again by uuid. If it is no longer catalogued the picker stays as it is.
            for (const DriveRecord& d : model_.roleKeeping().catalogued())
                if (d.uuid == drive.uuid) guard->setCurrentIndex(pickerIndex(d.role));
        });
    });
    return SettingsRows::endRow(usedAs, picker, parent);
}

// Adds up to three sections to `page`: the drive's rows, Fingerprints for a working drive, and
// removal. The button handlers copy `drive`, as the reference need not last until a click.
void SettingsView::buildDrive(const DriveRecord& drive, QVBoxLayout* page) {
    auto* rows = new SettingsSection;
    rows->setObjectName(QStringLiteral("driveRows"));
    rows->header()->addWidget(
        SettingsRows::pageHeader(DriveList::shownNameOpening(drive), [this] { setPage(SettingsPage::main()); }, rows));
    rows->add(roleRow(drive, rows));
    if (drive.role == DriveRole::working) {
        auto* change = new QPushButton(QStringLiteral("Change…"));
        change->setObjectName(QStringLiteral("folderSetupChange"));
        change->setEnabled(!model_.asleep());  // with checks off no drive's folder set-up opens
        connect(change, &QPushButton::clicked, this, [this, drive] { model_.setup().startFolderSetup(drive, true); });
        QWidget* setup = SettingsRows::endRow(plainLabel(QStringLiteral("Folder setup"), Look::font(13), 1.0, nullptr),
                                              change, rows);
        setup->setToolTip(Look::plainTip(SettingsTexts::folderSetupHelp(drive)));
        rows->add(setup);
    }
    QWidget* line = SettingsRows::valueRow(drive.isComputerFolder() ? QStringLiteral("Folder") : QStringLiteral("Drive"),
                                           driveDetail(drive), rows);
    line->setObjectName(QStringLiteral("driveLine"));
    rows->add(line);
    if (const std::optional<QString> note = SettingsTexts::driveNote(drive)) rows->addFooterNote(*note);
    page->addWidget(rows);

    if (drive.role == DriveRole::working) {
        auto* know = new SettingsSection(QStringLiteral("Fingerprints"));
        know->setObjectName(QStringLiteral("fingerprints"));
        know->add(new KnowRow(model_, drive, know));
        know->addFooterNote(QStringLiteral("Older footage is fingerprinted when a card needs it, and every file Veskar "
                                           "copies as it's copied."));
        page->addWidget(know);
    }

    auto* removal = new SettingsSection;
    auto* remove = new LinkButton(SettingsTexts::removeButton(drive), 13, removal);
    remove->setObjectName(QStringLiteral("removeDrive"));
    remove->setFocusPolicy(Qt::StrongFocus);
    QPalette red = remove->palette();
    red.setColor(QPalette::Highlight, Look::statusRed());
    red.setColor(QPalette::ButtonText, Look::statusRed());
    remove->setPalette(red);
    // The click only asks; the drive is removed from the question's confirm button.
    connect(remove, &LinkButton::clicked, this, [this, drive] { askRemove(drive); });
    removal->add(remove);
    page->addWidget(removal);
}

void SettingsView::askRemove(const DriveRecord& drive) {
    // One question at a time: a second click while it is open does nothing.
    if (removeQuestion_) return;
    auto* box = new QMessageBox(this);
    box->setIcon(QMessageBox::Warning);
    box->setObjectName(QStringLiteral("removeQuestion"));
    // Plain text keeps a drive name containing markup from being rendered as such.
    box->setTextFormat(Qt::PlainText);
    // A drive named at length keeps the question and its title bar in their place.
    const QString question = SettingsTexts::removeTitle(drive, QuestionText::quoted(DriveList::shownName(drive)));
    QuestionText::set(*box, question, question);
    box->setInformativeText(SettingsTexts::removeMessage(drive));
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* confirm = box->addButton(SettingsTexts::removeConfirm(drive), QMessageBox::DestructiveRole);
    confirm->setObjectName(QStringLiteral("confirmRemove"));
    QPushButton* cancel = box->addButton(QMessageBox::Cancel);
    // Cancel answers both Return and Escape, so a stray key keeps the drive.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    // Only this button has a handler; Cancel just closes the box. The view goes back to the main
    // page because the drive shown here is being removed.
    connect(confirm, &QPushButton::clicked, this, [this, drive] {
        model_.roleKeeping().remove(drive);
        setPage(SettingsPage::main());
    });
    removeQuestion_ = box;
    // open() returns at once, unlike exec(), so the answer arrives through the handler above and
    // askRemove is over before the user decides.
    box->open();
}
