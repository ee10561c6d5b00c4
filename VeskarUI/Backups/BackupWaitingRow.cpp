/*
 * Shows one waiting backup as a headline, a sentence and two buttons. The constructor builds the
 * widgets with the lines empty, and showJob() fills them; it can be called again to turn the same
 * row to another job. The row decides nothing itself: each button just calls the function it was
 * given.
 */
#include "VeskarUI/Backups/BackupWaitingRow.h"

#include "VeskarModel/Backups/BackupWaitingWords.h"
#include "VeskarUI/Backups/BackupWindowPieces.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "VeskarUI/Kit/Look.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

BackupWaitingRow::BackupWaitingRow(std::function<void()> notNow, std::function<void()> make, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("waitingRow"));
    // Also sets divider_, which is passed by reference and which setDivider() relies on.
    auto* column = BackupWindowPieces::rowColumn(this, divider_, 8);
    // A project or folder named without a space breaks where the window's width runs out.
    headline_ = wrappingLabel({}, Look::digitsFont(13, QFont::DemiBold), 1.0, this);
    sentence_ = wrappingLabel({}, Look::digitsFont(12), Look::secondary, this);
    // The window keeps its width: the lines take the room they are given.
    for (QLabel* l : {headline_, sentence_}) l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(headline_);
    column->addWidget(sentence_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    notNow_ = new KitButton(KitButton::Kind::secondary, QStringLiteral("Not now"), this);
    notNow_->setObjectName(QStringLiteral("notNow"));
    make_ = new KitButton(KitButton::Kind::primary, QStringLiteral("Make it"), this);
    make_->setObjectName(QStringLiteral("make"));
    for (KitButton* b : {notNow_, make_}) b->setFocusPolicy(Qt::StrongFocus);
    // Both functions must be set, since calling an empty std::function throws. They are moved into
    // the connections, which keep them as long as the buttons live.
    connect(notNow_, &KitButton::clicked, this, [notNow = std::move(notNow)] { notNow(); });
    connect(make_, &KitButton::clicked, this, [make = std::move(make)] { make(); });
    buttons->addWidget(notNow_);
    buttons->addWidget(make_);
    column->addLayout(buttons);
}

// The number of folders sets the wording of the sentence and of the button, whose width may change
// with it.
void BackupWaitingRow::showJob(const QString& driveName, const QString& label, const std::vector<QString>& folders) {
    headline_->setText(BackupWaitingWords::title(driveName, folders));
    sentence_->setText(BackupWaitingWords::detail(label, folders.size()));
    make_->setText(BackupWaitingWords::make(folders.size()));
    make_->updateGeometry();
}

void BackupWaitingRow::setDivider(bool on) { divider_->setVisible(on); }
QString BackupWaitingRow::headline() const { return headline_->text(); }
QString BackupWaitingRow::sentence() const { return sentence_->text(); }
