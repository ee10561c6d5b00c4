// The help and support page and the backups page.
#include "Common/Tasks.h"
#include "VeskarModel/AppModel.h"
#include "VeskarModel/Setup/IntroFlow.h"
#include "VeskarUI/Backups/BackupFolderSheet.h"
#include "VeskarUI/Backups/BackupSettings.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Settings/SettingsRows.h"
#include "VeskarUI/Settings/SettingsSection.h"
#include "VeskarUI/Settings/SettingsTexts.h"
#include "VeskarUI/Settings/SettingsView.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString copyText = QStringLiteral("Copy");
const QString copiedText = QStringLiteral("Copied");

}  // namespace

// Puts plain text on the clipboard (the copy buttons' text is set by copied()).
static void putOnClipboard(const QString& text) {
    QClipboard* board = QApplication::clipboard();
    board->clear();
    board->setText(text);
}

void SettingsView::copied(bool& flag, QPushButton* button) {
    // Each copy button is made with its idle text beside it: a click while it
    // still says "Copied" puts that text back later, as the first click does.
    const QString idle = button->property("idleText").toString();
    flag = true;
    button->setText(copiedText);
    // Every copy sets its own end; nothing cancels an earlier one.
    after(copiedMs, [this, &flag, name = button->objectName(), idle] {
        flag = false;
        if (content_) {
            if (auto* b = content_->findChild<QPushButton*>(name)) b->setText(idle);
        }
    });
}

void SettingsView::buildHelp(QVBoxLayout* page) {
    const QString version = model_.hooks().loginAndUpdates.appVersion;
    auto* support = new SettingsSection;
    support->setObjectName(QStringLiteral("support"));
    support->header()->addWidget(
        SettingsRows::pageHeader(QStringLiteral("Help and support"), [this] { setPage(SettingsPage::main()); }, support));

    // The support address with its buttons where the install gives one; else
    // how to report a problem.
    const QString supportAddress = SettingsTexts::vendor().supportAddress;
    auto* address = new QWidget;
    auto* lines = new QVBoxLayout(address);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    QLabel* mail = supportAddress.isEmpty() ? SettingsRows::note(SettingsTexts::reportProblem, address)
                                            : plainLabel(supportAddress, Look::font(13), 1.0, address);
    mail->setObjectName(supportAddress.isEmpty() ? QStringLiteral("reportProblem") : QStringLiteral("supportAddress"));
    mail->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    lines->addWidget(mail);
    QLabel* header = SettingsRows::note(SettingsTexts::driveNotesHeader(version, kernel()), address);
    header->setObjectName(QStringLiteral("driveNotesHeader"));
    lines->addWidget(header);
    if (supportAddress.isEmpty()) {
        support->add(address);
    } else {
        auto* buttons = new QWidget;
        auto* row = new QHBoxLayout(buttons);
        row->setContentsMargins(0, 0, 0, 0);
        auto* copy = new QPushButton(copiedAddress_ ? copiedText : copyText, buttons);
        copy->setObjectName(QStringLiteral("copyAddress"));
        copy->setProperty("idleText", copyText);
        connect(copy, &QPushButton::clicked, this, [this, copy, supportAddress] {
            putOnClipboard(supportAddress);
            copied(copiedAddress_, copy);
        });
        auto* gmail = new QPushButton(QStringLiteral("Open in Gmail"), buttons);
        gmail->setObjectName(QStringLiteral("openWebMail"));
        connect(gmail, &QPushButton::clicked, this, [this] {
            model_.hooks().desktop.openWebPage(
                SettingsTexts::webMailLink(model_.hooks().loginAndUpdates.appVersion, kernel()));
        });
        row->addWidget(copy);
        row->addWidget(gmail);
        support->add(SettingsRows::endRow(address, buttons, support));
    }

    auto* notes = new QPushButton(copiedNotes_ ? copiedText : QStringLiteral("Copy drive notes"));
    notes->setObjectName(QStringLiteral("copyDriveNotes"));
    notes->setProperty("idleText", QStringLiteral("Copy drive notes"));
    connect(notes, &QPushButton::clicked, this, [this, notes] {
        // The notes are put together off this thread; the button says so once they are on the clipboard.
        Tasks::whenFinished<QString>(this, model_.settingWrites().driveNotes(), [this, button = QPointer<QPushButton>(notes)](
                                                                    const QFuture<QString>& f) {
            if (f.resultCount() == 0) return;
            putOnClipboard(f.result());
            if (button) copied(copiedNotes_, button);
        });
    });
    support->add(SettingsRows::endRow(
        plainLabel(QStringLiteral("Card or drive not showing up?"), Look::font(13), 1.0, nullptr), notes, support));
    support->addFooterNote(QStringLiteral("Paste the drive notes in your email. They list drive names and what Veskar "
                                          "decided, nothing about your files."));
    page->addWidget(support);

    auto* welcome = new SettingsSection;
    auto* show = new QPushButton(QStringLiteral("Show"));
    show->setObjectName(QStringLiteral("showWelcome"));
    show->setEnabled(!model_.asleep());  // with checks off the intro, which reaches drives, does not come up
    connect(show, &QPushButton::clicked, this, [this] { model_.introFlow().startIntro(true); });
    QWidget* again = SettingsRows::endRow(
        plainLabel(QStringLiteral("Show the welcome again"), Look::font(13), 1.0, nullptr), show, welcome);
    again->setToolTip(Look::plainTip(QStringLiteral("Go through the first-launch steps again: notifications, your "
                                                    "cameras, Sort downloads, your working drive.")));
    welcome->add(again);
    if (!SettingsTexts::legalPages().empty()) welcome->footer()->addWidget(SettingsRows::legalLinks(model_, welcome));
    page->addWidget(welcome);
}

void SettingsView::buildBackups(QVBoxLayout* page) {
    auto* header = new SettingsSection;
    header->add(SettingsRows::pageHeader(QStringLiteral("Backups"), [this] { setPage(SettingsPage::main()); }, header));
    page->addWidget(header);
    auto* settings = new SettingsSection;
    // Its folder sheet is this view's, so a page made again meanwhile leaves it open.
    settings->add(new BackupSettings(model_, settings, this));
    page->addWidget(settings);
}
