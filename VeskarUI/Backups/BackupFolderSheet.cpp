#include "VeskarUI/Backups/BackupFolderSheet.h"

#include "VeskarCore/Copy/BackupTo.h"
#include "VeskarModel/AppModel.h"
#include "VeskarModel/Backups/BackupPick.h"
#include "VeskarUI/Backups/BackupFolderBrowser.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/ShootSheets/SheetParts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

BackupFolderSheet::BackupFolderSheet(AppModel& model, const QString& backup, const QString& folder, QWidget* parent)
    : QDialog(parent), model_(model), backup_(backup), browser_(new BackupFolderBrowser(model, backup, folder, this)),
      cancel_(new KitButton(KitButton::Kind::secondary, QStringLiteral("Cancel"), this)),
      use_(new KitButton(KitButton::Kind::primary, QStringLiteral("Use this folder"), this)) {
    setObjectName(QStringLiteral("backupFolderSheet"));
    setWindowModality(Qt::WindowModal);
    const QString heading =
        QStringLiteral("Where should backups go on ") + BackupPick::shownName(model_, backup) + QStringLiteral("?");
    setWindowTitle(Look::plainTitle(heading));
    setAccessibleName(heading);
    // As wide as its body and as tall as the body's texts wrap to: the caption
    // may take more lines after a click into a long-named folder.
    QWidget* body = fixedWidthBody(this, sheetWidth);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    // A drive name with no space in it breaks where the sheet's width runs out.
    column->addWidget(SheetParts::heading(heading, this));
    column->addWidget(plainLabel(QStringLiteral("Each project goes straight inside the folder you choose."),
                                 Look::font(11), Look::secondary, this));
    column->addWidget(browser_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    use_->setObjectName(QStringLiteral("mainButton"));
    for (KitButton* b : {cancel_, use_}) {
        b->setFocusPolicy(Qt::StrongFocus);
        buttons->addWidget(b);
    }
    column->addLayout(buttons);
    // Never the top of the drive, nor a folder no longer on it.
    const auto offer = [this] { use_->setEnabled(!browser_->folder().isEmpty() && !browser_->gone()); };
    offer();
    connect(browser_, &BackupFolderBrowser::folderChanged, this, offer);
    connect(browser_, &BackupFolderBrowser::listed, this, offer);
    connect(cancel_, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(use_, &QAbstractButton::clicked, this, [this] {
        const QString chosen = browser_->folder();
        if (chosen.isEmpty() || browser_->gone()) return;
        model_.backupChoicesKeeping().setPlace(backup_, BackupTo::Place::inside(chosen));
        accept();
    });
}

void BackupFolderSheet::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Return in the browser's list opens the picked folder; on a button the
    // user moved the focus to it presses that button; elsewhere it is the
    // main button.
    if (enter && focusWidget() != browser_->list()) {
        QAbstractButton* focused = focusedButton(this);
        if (QAbstractButton* b = focused ? focused : use_; b->isEnabled()) b->click();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        reject();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
