#include "VeskarUI/Backups/BackupWaitingRow.h"

#include "VeskarModel/Backups/BackupRunner.h"
#include "VeskarUI/Backups/BackupWindowPieces.h"
#include "VeskarUI/Kit/Blocks.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

BackupWaitingRow::BackupWaitingRow(std::function<void()> notNow, std::function<void()> make, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("waitingRow"));
    auto* column = BackupWindowPieces::rowColumn(this, divider_, 8);
    headline_ = BackupWindowPieces::label(13, true, false, this);
    headline_->setWordWrap(true);
    sentence_ = BackupWindowPieces::label(12, false, true, this);
    sentence_->setWordWrap(true);
    column->addWidget(headline_);
    column->addWidget(sentence_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    notNow_ = new KitButton(KitButton::Kind::secondary, QStringLiteral("Not now"), this);
    notNow_->setObjectName(QStringLiteral("notNow"));
    make_ = new KitButton(KitButton::Kind::primary, QStringLiteral("Make it"), this);
    make_->setObjectName(QStringLiteral("make"));
    for (KitButton* b : {notNow_, make_}) b->setFocusPolicy(Qt::StrongFocus);
    connect(notNow_, &KitButton::clicked, this, [notNow = std::move(notNow)] { notNow(); });
    connect(make_, &KitButton::clicked, this, [make = std::move(make)] { make(); });
    buttons->addWidget(notNow_);
    buttons->addWidget(make_);
    column->addLayout(buttons);
}

void BackupWaitingRow::showJob(const QString& driveName, const QString& label, const std::vector<QString>& folders) {
    const bool one = folders.size() == 1;
    headline_->setText(driveName + QStringLiteral(" doesn't have ") + BackupRunner::foldersText(folders) +
                       QStringLiteral(" yet."));
    sentence_->setText(QStringLiteral("Backing up ") + label + QStringLiteral(" waits until Veskar may make ") +
                       (one ? QStringLiteral("it") : QStringLiteral("these folders")) + QStringLiteral(" there."));
    make_->setText(one ? QStringLiteral("Make it") : QStringLiteral("Make them"));
    make_->updateGeometry();
}

void BackupWaitingRow::setDivider(bool on) { divider_->setVisible(on); }
QString BackupWaitingRow::headline() const { return headline_->text(); }
QString BackupWaitingRow::sentence() const { return sentence_->text(); }
