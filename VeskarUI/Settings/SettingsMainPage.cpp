// The main settings page: the start-up warning, the options, the extensions not
// counted on cards, the drives, the keyboard shortcuts and the version.
#include "VeskarModel/AppModel.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Drives/RoleKeeping.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/KitSwitch.h"
#include "VeskarUI/Kit/LinkButton.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/SymbolLabel.h"
#include "VeskarUI/Settings/NavigationRow.h"
#include "VeskarUI/Settings/SettingsRows.h"
#include "VeskarUI/Settings/SettingsSection.h"
#include "VeskarUI/Settings/SettingsTexts.h"
#include "VeskarUI/Settings/SettingsView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Returns a switch that already shows the stored state. The callers connect toggled only after
// this returns, so setting the first state here can't write anything back to the model.
KitSwitch* optionSwitch(const QString& name, const QString& title, const QString& help, bool on, QWidget* parent) {
    auto* s = new KitSwitch(title, parent);
    s->setObjectName(name);
    s->setChecked(on);
    s->setToolTip(Look::plainTip(help));
    return s;
}

}  // namespace

// Gives the whole reason a key is or isn't held, not just yes or no: the shortcut rows word each
// case differently, and mainKey records the same value.
GlobalKeys::Hold SettingsView::keyHold(GlobalKeys::Key key) { return model_.globalKeys().hold(key); }

// Asked by both mainKey and buildMain, so the string and the page agree on whether the warning
// shows.
bool SettingsView::loginWarningShows() { return model_.openAtLogin().openAtLoginWaiting(); }

// Packs state the main page is built from into one string, so that a change in it shows as a
// different string. Flags become 1 or 0: with no login warning and XML copying on, it starts
// "main|0|1|". A new piece of changeable state on the page needs a field here too, or its change
// leaves the string as it was.
QString SettingsView::mainKey() {
    // Backup targets count only while there is a backup drive, the same condition under which
    // addDrives words its backup button by them.
    QStringList key{QStringLiteral("main"),
                    QString::number(loginWarningShows()),
                    QString::number(model_.copyOptions().copiesXML()),
                    QString::number(model_.sortSettings().popsUp()),
                    QString::number(model_.sidebar().showBackups()),
                    model_.dontCountRules().ignoredExtensions().join(QLatin1Char(',')),
                    QString::number(model_.driveList().hasBackupDrives()),
                    QString::number(model_.driveList().hasBackupDrives() &&
                                    !model_.backupChoicesKeeping().targets().empty()),
                    QString::number(int(keyHold(GlobalKeys::Key::openBoth))),
                    QString::number(int(keyHold(GlobalKeys::Key::sort))),
                    model_.hooks().loginAndUpdates.appVersion,
                    QString::number(bool(model_.hooks().loginAndUpdates.checkForUpdates)),
                    QString::number(model_.quietUpdates().autoUpdatesOn())};
    // Each drive adds its uuid, shown name and subtitle, so a rename, a new role or a drive added
    // or removed changes the string. A drive turned from working to backup, for example, goes from
    // "Working" to "Backup" at the end of its field.
    for (const DriveRecord& d : model_.roleKeeping().catalogued())
        key << d.uuid + QLatin1Char('=') + DriveList::shownNameOpening(d) + SettingsTexts::driveSubtitle(d);
    return key.join(QLatin1Char('|'));
}

// Adds the sections from top to bottom, so the order of calls is the order on the page. The
// warning and the uncounted extensions get a section only when there is something to put in it.
void SettingsView::buildMain(QVBoxLayout* page) {
    if (loginWarningShows()) addLoginWarning(page);
    addOptions(page);
    if (!model_.dontCountRules().ignoredExtensions().isEmpty()) addNotCounted(page);
    addDrives(page);
    addShortcuts(page);
    addAbout(page);
}

// The section is made without a parent, as in the other add methods here; the page's layout gives
// it one and with it an owner.
void SettingsView::addLoginWarning(QVBoxLayout* page) {
    auto* section = new SettingsSection(QStringLiteral("Starting up"));
    section->setObjectName(QStringLiteral("startingUp"));
    auto* title = new QWidget(section);
    auto* line = new QHBoxLayout(title);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new SymbolLabel(QStringLiteral("exclamationmark.triangle.fill"),
                                    [](const QPalette& p) { return Look::ink(p, 1.0); }, 14, title));
    // The stretch of 1 gives the text all the width the symbol leaves.
    line->addWidget(plainLabel(SettingsTexts::loginWarningTitle, Look::font(13), 1.0, title), 1);
    section->add(title);
    section->add(SettingsRows::note(SettingsTexts::loginWarningNote, section));
    page->addWidget(section);
}

void SettingsView::addOptions(QVBoxLayout* page) {
    auto* section = new SettingsSection(QStringLiteral("Options"));
    KitSwitch* xml = optionSwitch(QStringLiteral("xmlSwitch"), SettingsTexts::xmlSwitch, SettingsTexts::xmlHelp,
                                  model_.copyOptions().copiesXML(), section);
    // Each switch writes straight to the model and the page keeps no copy of the setting; the next
    // build reads it from there again.
    connect(xml, &KitSwitch::toggled, this, [this](bool on) { model_.copyOptions().setCopiesXML(on); });
    // The tip depends on whether the sort key is held now: it mentions the key only if it is.
    KitSwitch* sort = optionSwitch(QStringLiteral("sortSwitch"), SettingsTexts::sortSwitch,
                                   SettingsTexts::sortHelp(model_.globalKeys().held(GlobalKeys::Key::sort)),
                                   model_.sortSettings().popsUp(), section);
    connect(sort, &KitSwitch::toggled, this, [this](bool on) { model_.sortSettings().setPopsUp(on); });
    KitSwitch* backups = optionSwitch(QStringLiteral("backupSwitch"), SettingsTexts::backupSwitch,
                                      SettingsTexts::backupHelp, model_.sidebar().showBackups(), section);
    connect(backups, &KitSwitch::toggled, this, [this](bool on) { model_.sidebar().setShowBackups(on); });
    for (KitSwitch* s : {xml, sort, backups}) section->add(s);
    page->addWidget(section);
}

// Expects at least one ignored extension, which buildMain checks; with none it would add a header
// over an empty panel.
void SettingsView::addNotCounted(QVBoxLayout* page) {
    auto* section = new SettingsSection(QStringLiteral("Not counted on cards"));
    section->setObjectName(QStringLiteral("notCounted"));
    for (const QString& ext : model_.dontCountRules().ignoredExtensions()) {
        // Made without a parent, like the label below; endRow puts both under the row, which then
        // owns them.
        auto* again = new QPushButton(QStringLiteral("Count again"));
        again->setObjectName(QStringLiteral("countAgain:") + ext);
        // The extension is captured by value, because the loop's reference is gone by the time the
        // button is clicked.
        connect(again, &QPushButton::clicked, this, [this, ext] { model_.dontCountRules().countAgain(ext); });
        QLabel* text = plainLabel(QStringLiteral(".") + ext + QStringLiteral(" files"), Look::font(13), 1.0, nullptr);
        section->add(SettingsRows::endRow(text, again, section));
    }
    page->addWidget(section);
}

void SettingsView::addDrives(QVBoxLayout* page) {
    auto* section = new SettingsSection(QStringLiteral("Drives"));
    section->setObjectName(QStringLiteral("drivesSection"));
    // A local copy of the records, gone when this method returns; nothing connected below may keep
    // a reference into it.
    const std::vector<DriveRecord> drives = model_.roleKeeping().catalogued();
    if (drives.empty()) {
        QLabel* none = plainLabel(QStringLiteral("No drives yet. Plug one in and Veskar asks what it's for."),
                                  Look::font(13), Look::secondary, section);
        none->setObjectName(QStringLiteral("noDrives"));
        none->setWordWrap(true);
        section->add(none);
    }
    for (const DriveRecord& d : drives) {
        auto* row = new NavigationRow(SettingsTexts::driveSymbol(d), DriveList::shownNameOpening(d), SettingsTexts::driveSubtitle(d), section);
        row->setObjectName(QStringLiteral("drive:") + d.uuid);
        // Only the uuid is copied into the handler, and the drive's page is opened by it, so the
        // click doesn't rely on the record used to draw the row.
        connect(row, &NavigationRow::clicked, this, [this, uuid = d.uuid] { setPage(SettingsPage::drive(uuid)); });
        section->add(row);
    }
    // Has no parent until the section's footer takes it in at the end; the links themselves belong
    // to the section from the start.
    auto* buttons = new QHBoxLayout;
    auto* computer = new LinkButton(QStringLiteral("Use a folder on this computer…"), 12, section);
    computer->setObjectName(QStringLiteral("useComputerFolder"));
    computer->setFocusPolicy(Qt::StrongFocus);
    computer->setEnabled(!model_.asleep());  // with checks off no folder is taken up
    computer->setToolTip(Look::plainTip(QStringLiteral("No external drive? Keep your footage in a folder on this computer.")));
    connect(computer, &LinkButton::clicked, this, [this] { model_.computerFolders().startComputerFolderSetup(); });
    buttons->addWidget(computer);
    // Keeps the folder link at the start and pushes the backup link, if there is one, to the far
    // end.
    buttons->addStretch(1);
    if (model_.driveList().hasBackupDrives()) {
        // One chosen target is enough for "Backups: On…"; with backup drives but no target the
        // link offers to set backups up. Either way it opens the same page.
        const bool backingUp = !model_.backupChoicesKeeping().targets().empty();
        auto* backups = new LinkButton(backingUp ? QStringLiteral("Backups: On…")
                                                 : QStringLiteral("Back up to backup drives…"),
                                       12, section);
        backups->setObjectName(QStringLiteral("backupsButton"));
        backups->setFocusPolicy(Qt::StrongFocus);
        backups->setToolTip(Look::plainTip(
            QStringLiteral("Copy your projects from a working drive on to a backup drive, checked like a card's copy.")));
        connect(backups, &LinkButton::clicked, this, [this] { setPage(SettingsPage::backups()); });
        buttons->addWidget(backups);
    }
    section->footer()->addLayout(buttons);
    // Added to the footer after the links, so the note stands below them.
    if (model_.scope() == AppModel::Scope::fake)
        section->addFooterNote(QStringLiteral("Test mode: only FAKE drives are looked at."));
    page->addWidget(section);
}

// Both rows show whatever the state of their keys: a key that isn't held reads as not set, and the
// row's tip says why.
void SettingsView::addShortcuts(QVBoxLayout* page) {
    auto* section = new SettingsSection(QStringLiteral("Keyboard shortcuts"));
    // The list and the texts in it live until the loop ends, so the reference to each is good for
    // the whole of its turn.
    for (const SettingsTexts::Shortcut& s : {SettingsTexts::openBothShortcut(keyHold(GlobalKeys::Key::openBoth)),
                                             SettingsTexts::sortShortcut(keyHold(GlobalKeys::Key::sort))})
        section->add(SettingsRows::shortcutRow(s.title, s.keys, s.help, section));
    page->addWidget(section);
}

void SettingsView::addAbout(QVBoxLayout* page) {
    auto* section = new SettingsSection(QStringLiteral("Veskar"));
    // An empty hook means there is no updater here: the button is then greyed out and the tip says
    // so.
    const bool updater = bool(model_.hooks().loginAndUpdates.checkForUpdates);
    auto* check = new QPushButton(QStringLiteral("Check for Updates…"));
    check->setObjectName(QStringLiteral("checkForUpdates"));
    check->setEnabled(updater);
    connect(check, &QPushButton::clicked, this, [this] {
        // The hook is read again at the click rather than captured, so it is tested again before
        // it is called.
        if (model_.hooks().loginAndUpdates.checkForUpdates) model_.hooks().loginAndUpdates.checkForUpdates();
    });
    QLabel* version = plainLabel(QStringLiteral("Version ") + model_.hooks().loginAndUpdates.appVersion, Look::font(13), 1.0, nullptr);
    version->setObjectName(QStringLiteral("version"));
    QWidget* versionRow = SettingsRows::endRow(version, check, section);
    versionRow->setToolTip(Look::plainTip(SettingsTexts::versionHelp(updater)));
    check->setToolTip(versionRow->toolTip());
    section->add(versionRow);

    // A hook of its own, apart from the one for checking: with only the other one set, the button
    // works while this switch is greyed out. The switch still shows the stored setting then.
    const bool automatic = bool(model_.hooks().loginAndUpdates.autoUpdates);
    KitSwitch* autoUpdates = optionSwitch(QStringLiteral("autoUpdateSwitch"), SettingsTexts::autoUpdateSwitch,
                                          SettingsTexts::autoUpdateHelp(automatic), model_.quietUpdates().autoUpdatesOn(), section);
    autoUpdates->setEnabled(automatic);
    connect(autoUpdates, &KitSwitch::toggled, this, [this](bool on) { model_.quietUpdates().setAutoUpdatesOn(on); });
    section->add(autoUpdates);

    // No symbol and no subtitle, only the title.
    auto* help = new NavigationRow(std::nullopt, QStringLiteral("Help and support"), std::nullopt, section);
    help->setObjectName(QStringLiteral("helpRow"));
    connect(help, &NavigationRow::clicked, this, [this] { setPage(SettingsPage::help()); });
    section->add(help);
    section->footer()->addWidget(SettingsRows::legalLinks(model_, section));
    page->addWidget(section);
}
