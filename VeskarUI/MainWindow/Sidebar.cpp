/*
 * Stacks an optional wordmark, the drive list and the test mode note in one column and keeps them
 * in step with the model. A change to one of the model's fields that show here leads to apply(),
 * which settles what is visible and has the list bring itself up to date. Backup progress comes by
 * a second signal and calls for apply() only when the drives it names change; otherwise a repaint
 * of the list is enough.
 */
#include "VeskarUI/MainWindow/Sidebar.h"
#include "VeskarModel/Drives/DriveSession.h"
#include "VeskarModel/Drives/RoleKeeping.h"

#include "VeskarModel/CardSummary.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarUI/Backups/BackupRing.h"
#include "VeskarUI/Kit/InkFollower.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/SymbolLabel.h"
#include "VeskarUI/Kit/Shapes.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The fields whose changes the sidebar shows.
bool sidebarField(AppModel::Field f) {
    using F = AppModel::Field;
    // A field left out here changes nothing in the sidebar, so a row that comes to depend on
    // another field needs it in this switch.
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
    // Takes the list's place with the same stretch while the model is asleep, so the test mode
    // note stays at the bottom.
    asleepSpace_->setObjectName(QStringLiteral("asleepSpace"));
    column->addWidget(asleepSpace_, 1);

    testNote_->setObjectName(QStringLiteral("testModeNote"));
    testNote_->setTextFormat(Qt::PlainText);
    testNote_->setText(QStringLiteral("Test mode: FAKE drives"));
    testNote_->setFont(Look::font(11));
    testNote_->setAccessibleName(testNote_->text());
    const auto grey = [](const QPalette& p) { return Look::ink(p, Look::secondary); };
    InkFollower::follow(testNote_, grey);
    auto* noteRow = new QHBoxLayout;
    noteRow->setContentsMargins(14, 10, 14, 10);
    noteRow->setSpacing(5);
    auto* tube = new SymbolLabel(QStringLiteral("testtube.2"), grey, 12, this);
    tube->setObjectName(QStringLiteral("testModeIcon"));
    noteRow->addWidget(tube);
    noteRow->addWidget(testNote_, 1);
    column->addLayout(noteRow);
    // apply() reaches the icon through this property, so that note and icon show and hide
    // together.
    testNote_->setProperty("icon", QVariant::fromValue(static_cast<QObject*>(tube)));

    connect(&model_, &AppModel::changed, this, [this](AppModel::Field f) {
        if (sidebarField(f)) apply();
    });
    // A ring comes or goes with a backup; between, only the rings are drawn again.
    connect(&model_.backupRunner(), &BackupRunner::changed, this, [this](BackupRunner::Field f) {
        if (f != BackupRunner::Field::progress) return;
        QStringList now;
        for (const auto& [backup, progress] : model_.backupRunner().progress()) now << backup;
        // The first progress of a single backup turns an empty list into one name and leads to
        // apply(). A step from 10% to 20% leaves the names alike and only repaints:
        // SidebarItems::data works out the fraction anew at each painting.
        if (now != backupsShown_) {
            backupsShown_ = now;
            apply();
        } else {
            list_->viewport()->update();
        }
    });
    // The signals tell only of later changes, so the first state is set here.
    apply();
}

void Sidebar::apply() {
    const bool asleep = model_.asleep();
    list_->setVisible(!asleep);
    asleepSpace_->setVisible(asleep);
    const bool fake = model_.scope() == DriveScope::fake;
    testNote_->setVisible(fake);
    if (auto* icon = qobject_cast<QWidget*>(testNote_->property("icon").value<QObject*>())) icon->setVisible(fake);
    // A hidden list is not refreshed. The asleep field is one of those that lead back here, so the
    // list catches up on waking.
    if (!asleep) list_->apply();
}

void Sidebar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Look::sidebarBackground(palette()));
}
