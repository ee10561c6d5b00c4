/*
 * Shows how the backup of a card stands, as a small panel that changes with the runner's state.
 * present() is the way in: it calls build() to remake the widgets when the state needs different
 * ones, then follow() to fill in what moves while a backup runs. The state last shown is kept for
 * that comparison, so frequent progress updates leave the widgets, and the keyboard focus, in
 * place. The buttons act on the runner directly.
 */
#include "VeskarUI/Backups/CardBackupNote.h"

#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/Texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

using Case = BackupRunner::CardState::Case;

// A folder or drive name with no space in it breaks where the panel ends.
QLabel* line(const QString& text, double px, QFont::Weight weight, double opacity, QWidget* parent) {
    return wrappingLabel(text, Look::font(px, weight), opacity, parent);
}

void put(QLabel* l, const QString& text) {
    if (l->text() != text) l->setText(text);
}

// A state that needs other widgets than the one shown.
bool sameShape(const BackupRunner::CardState& a, const BackupRunner::CardState& b) {
    if (a.kind != b.kind) return false;
    // The detail label exists only when there was a detail at build time, so its coming or going
    // needs a rebuild; a new text, count or fraction doesn't.
    if (a.kind == Case::running) return a.detail.isEmpty() == b.detail.isEmpty();
    // The other notes get their texts only in build(), so any difference at all has to rebuild
    // them.
    return a == b;
}

}  // namespace

// The count is held to the total: file 3 of 12 gives "3 of 12", and file 13 of 12 still gives "12
// of 12". With no files known it is left out.
QString CardBackupNote::runningTitle(const BackupRunner::CardState& s) {
    QString text = QStringLiteral("Backing up to ") + s.backup;
    if (s.files >= 1)
        text += QStringLiteral(" \u00b7 ") + QString::number(std::min(s.file, s.files)) + QStringLiteral(" of ") +
                QString::number(s.files);
    return text;
}

QString CardBackupNote::unpluggedTitle(const BackupRunner::CardState& s) {
    return s.backupOpening + QStringLiteral(" was unplugged.");
}

QString CardBackupNote::foldersTitle(const BackupRunner::CardState& s) {
    return s.backupOpening + QStringLiteral(" doesn't have ") + BackupRunner::foldersText(s.folders) + QStringLiteral(" yet.");
}

// One folder gives "Make it on" and the drive's name, two or more give "Make them on".
QString CardBackupNote::makeTitle(const BackupRunner::CardState& s) {
    return QStringLiteral("Make ") + (s.folders.size() == 1 ? QStringLiteral("it") : QStringLiteral("them")) +
           QStringLiteral(" on ") + s.backup;
}

QString CardBackupNote::doneText(const BackupRunner::CardState& s, const QString& working) {
    QStringList names;
    for (const QString& n : s.backups) names << n;
    return QStringLiteral("Every file on this card has a checked copy on ") + working + QStringLiteral(" and on ") +
           Texts::compactNameList(names) + QStringLiteral(".");
}

CardBackupNote::CardBackupNote(BackupRunner& runner, QWidget* parent)
    : QWidget(parent), runner_(runner), column_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("cardBackupNote"));
    column_->setContentsMargins(10, 8, 10, 8);
    column_->setSpacing(5);
}

void CardBackupNote::present(const BackupRunner::CardState& state, const QString& working) {
    // The working drive's name isn't part of the state but appears in the finished text, so it is
    // compared separately.
    if (state_ && working == working_ && sameShape(*state_, state)) {
        follow(state);
        return;
    }
    build(state, working);
    follow(state);
}

void CardBackupNote::build(const BackupRunner::CardState& s, const QString& working) {
    // The button the keyboard is on goes with the old note (and, hidden first,
    // would pass the focus on): the new note's button of the same kind takes it.
    const QString focused = button_ && button_->hasFocus() ? button_->objectName() : QString();
    state_ = s;
    working_ = working;
    // Cleared before the old widgets go, so none of these points at a removed one. follow() also
    // tells from a null detail_ that there is no detail line.
    title_ = detail_ = nullptr;
    bar_ = nullptr;
    button_ = nullptr;
    emptyLayout(column_);
    switch (s.kind) {
    case Case::running: {
        auto* row = new QHBoxLayout;
        title_ = line({}, 11, QFont::Medium, 1.0, this);
        title_->setObjectName(QStringLiteral("cardBackupTitle"));
        row->addWidget(title_, 1);
        button_ = new KitButton(KitButton::Kind::secondary, {}, this);
        button_->setObjectName(QStringLiteral("pause"));
        connect(button_, &QAbstractButton::clicked, this, [this] { runner_.togglePause(); });
        row->addWidget(button_);
        column_->addLayout(row);
        bar_ = new QProgressBar(this);
        // Steps of a thousandth let the bar move smoothly; follow() scales the fraction to match.
        bar_->setRange(0, 1000);
        bar_->setTextVisible(false);
        bar_->setMaximumHeight(6);
        column_->addWidget(bar_);
        if (!s.detail.isEmpty()) {
            detail_ = line({}, 10, QFont::Normal, Look::secondary, this);
            detail_->setObjectName(QStringLiteral("cardBackupDetail"));
            column_->addWidget(detail_);
        }
        break;
    }
    case Case::unplugged:
        title_ = line(unpluggedTitle(s), 11, QFont::Medium, 1.0, this);
        title_->setObjectName(QStringLiteral("cardBackupTitle"));
        column_->addWidget(title_);
        detail_ = line(QStringLiteral("Plug it back in and Veskar carries on by itself. Keep a second copy before you format."),
                       11, QFont::Normal, Look::secondary, this);
        detail_->setObjectName(QStringLiteral("cardBackupDetail"));
        column_->addWidget(detail_);
        break;
    case Case::needsFolders: {
        title_ = line(foldersTitle(s), 11, QFont::Medium, 1.0, this);
        title_->setObjectName(QStringLiteral("cardBackupTitle"));
        column_->addWidget(title_);
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        button_ = new KitButton(KitButton::Kind::primary, Texts::titleText(makeTitle(s)), this);
        button_->setObjectName(QStringLiteral("make"));
        button_->setAccessibleName(makeTitle(s));
        // Its title names the backup drive: a long name ends in "…" rather than widen the panel.
        button_->setShrinks(true);
        button_->setSizePolicy(QSizePolicy::Preferred, button_->sizePolicy().verticalPolicy());
        // Copied because the state is only a reference for the length of this call, while the
        // click comes later.
        const QUuid job = s.job;
        connect(button_, &QAbstractButton::clicked, this, [this, job] { runner_.makeFolders(job); });
        row->addWidget(button_);
        column_->addLayout(row);
        break;
    }
    case Case::done:
        title_ = line(doneText(s, working), 11, QFont::Normal, 1.0, this);
        title_->setObjectName(QStringLiteral("cardBackupTitle"));
        column_->addWidget(title_);
        break;
    }
    if (focused.isEmpty()) return;
    // The names must match, so focus on "pause" never lands on "make", where a key press meant for
    // the old button would make folders.
    if (button_ && button_->objectName() == focused) focusMadeAgain(button_);
    else setFocus(Qt::OtherFocusReason);  // a note without that button: the focus stays with it
}

// Called after build() as well, since a running note's title, pause button and detail start out
// empty. Other kinds have nothing left to fill in.
void CardBackupNote::follow(const BackupRunner::CardState& s) {
    state_ = s;
    if (s.kind != Case::running) return;
    put(title_, runningTitle(s));
    if (detail_) put(detail_, s.detail);
    // A fraction of 0.4567 gives 456, as the cast drops the rest; anything below 0 or above 1
    // stops at the bar's ends.
    bar_->setValue(static_cast<int>(std::clamp(s.fraction, 0.0, 1.0) * 1000));
    // Whether it is paused comes from the runner, not from the state, so the button's text catches
    // up only when present() is next called.
    const QString pause = runner_.paused() ? QStringLiteral("Resume") : QStringLiteral("Pause");
    if (button_->text() != pause) {
        button_->setText(pause);
        button_->setAccessibleName(pause);
        button_->updateGeometry();
    }
}

void CardBackupNote::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Look::ink(palette(), 0.05));
    p.drawRoundedRect(QRectF(rect()), 8, 8);
}
